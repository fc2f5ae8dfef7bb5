#include "shared/watermark_angles.h"

const LONG sin_table[91] = {
    0,     174,  348,  523,  697,  871,  1045, 1218, 1391, 1564,  // 0..9
    1736,  1908, 2079, 2249, 2419, 2588, 2756, 2923, 3090, 3255,  // 10..19
    3420,  3583, 3746, 3907, 4067, 4226, 4383, 4539, 4694, 4848,  // 20..29
    5000,  5150, 5299, 5446, 5591, 5735, 5877, 6018, 6156, 6293,  // 30..39
    6427,  6560, 6691, 6819, 6946, 7071, 7193, 7313, 7431, 7547,  // 40..49
    7660,  7771, 7880, 7986, 8090, 8191, 8290, 8386, 8480, 8571,  // 50..59
    8660,  8746, 8829, 8910, 8987, 9063, 9135, 9205, 9271, 9335,  // 60..69
    9396,  9455, 9510, 9563, 9612, 9659, 9702, 9743, 9781, 9816,  // 70..79
    9848,  9876, 9902, 9925, 9945, 9961, 9975, 9986, 9993, 9998,  // 80..89
    10000,
};

namespace {

// The angle brought into 0..359.
LONG ReduceDegrees(LONG degrees) {
  LONG r = degrees % 360;
  return r < 0 ? r + 360 : r;
}

}  // namespace

LONG SinAngle(LONG degrees) {
  LONG r = ReduceDegrees(degrees);
  LONG sign = 1;
  if (r > 180) {
    r -= 180;
    sign = -1;
  }
  return sign * (r > 90 ? sin_table[180 - r] : sin_table[r]);
}

// Reduced first, so that the quarter turn cannot overflow.
LONG CosAngle(LONG degrees) { return SinAngle(ReduceDegrees(degrees) + 90); }
