// The pictures of the colour preview, drawn procedurally (the same pixels on every run): four
// samples the user chooses between and the colour-balance chart. The samples are 150 × 120
// pixels (the sample control is about that size on the screen), the chart 66 × 94.
#pragma once

#include "sample_canvas.h"

inline constexpr int SAMPLE_WIDTH = 150;
inline constexpr int SAMPLE_HEIGHT = 120;
inline constexpr int BALANCE_WIDTH = 66;
inline constexpr int BALANCE_HEIGHT = 94;

// A landscape like a photograph: sky with a sun and clouds, two mountain ridges, a meadow
// with flowers, a house.
Canvas PhotographSample();
// A bar chart of three series over four quarters with a grid, and a pie chart with legend.
Canvas BusinessGraphSample();
// A heading, lines of text, rules of several widths and colours, a small table.
Canvas TextAndLinesSample();
// Twenty-four colour patches: primaries and secondaries, mixed colours, natural colours
// (skin, sky, foliage) and a grey scale.
Canvas ColourChartSample();
// A hue disc (hue by angle, saturation by radius, mid grey at the centre) over a grey scale
// of eight steps.
Canvas ColourBalanceChart();
