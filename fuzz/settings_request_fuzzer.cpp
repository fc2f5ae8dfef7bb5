// The settings server's request checks and action parsing: any Host, Origin and token
// values are refused unless they are exactly the server's own address and the run's token,
// and any body is read as JSON and, when it is JSON, parsed as an action or refused with a
// message, without an exception leaving the parser.
//
// The input: three strings (Host, Origin, token; each a length byte and that many bytes, an
// absent Origin or token when the length byte has its top bit set), then the body.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/winuser.h"
#include "settings_web/access_token.h"
#include "settings_web/request_check.h"
#include "settings_web/web_action.h"

namespace {

using settings_web::Refusal;
using settings_web::WebActionType;

constexpr int kPort = 48123;
const settings_web::AccessToken kToken(
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // A string of the input; false when its length byte says it is absent.
  bool Field(std::string_view* field) {
    if (at_ == size_) {
      *field = {};
      return false;
    }
    const uint8_t head = data_[at_++];
    const size_t bytes = std::min<size_t>(head & 0x7F, size_ - at_);
    *field = {reinterpret_cast<const char*>(data_ + at_), bytes};
    at_ += bytes;
    return (head & 0x80) == 0;
  }
  std::string_view Rest() const {
    return {reinterpret_cast<const char*>(data_ + at_), size_ - at_};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void CheckRequestFacts(settings_web::RequestFacts facts) {
  const std::string host = settings_web::LoopbackHost(kPort);
  const bool ownHost = facts.host == host;
  const bool ownOrigin = !facts.hasOrigin || facts.origin == "http://" + host;
  const Refusal refusal = settings_web::CheckRequest(facts, kToken, kPort);
  QD_FUZZ_CHECK(settings_web::RefusalText(refusal) != nullptr);
  if (refusal == Refusal::None) {
    QD_FUZZ_CHECK(ownHost && ownOrigin && facts.hasToken && facts.token == kToken.text());
  }
  // The same request with the run's token passes exactly when it names the server itself.
  facts.hasToken = true;
  facts.token = kToken.text();
  QD_FUZZ_CHECK((settings_web::CheckRequest(facts, kToken, kPort) == Refusal::None) ==
                (ownHost && ownOrigin));
}

void CheckAction(std::string_view body) {
  const nlohmann::json request = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (request.is_discarded()) return;
  settings_web::WebAction action;
  std::string error;
  if (!settings_web::ParseWebAction(request, &action, &error)) {
    QD_FUZZ_CHECK(!error.empty());
    return;
  }
  switch (action.type) {
    case WebActionType::Click:
    case WebActionType::Focus:
    case WebActionType::Help:
    case WebActionType::ContextMenu:
    case WebActionType::Select:
    case WebActionType::Drop:
    case WebActionType::Scroll: QD_FUZZ_CHECK(!action.control.empty()); break;
    case WebActionType::Key: QD_FUZZ_CHECK(action.key != 0); break;
    default: break;
  }
  // An index is the number the request gives, never another one it was wrapped into.
  if (action.type == WebActionType::Select || action.type == WebActionType::Page) {
    const nlohmann::json& index = request.at("index");
    QD_FUZZ_CHECK(index.is_number_unsigned()
                      ? action.index >= 0 &&
                            index.get<uint64_t>() == static_cast<uint64_t>(action.index)
                      : index.get<int64_t>() == action.index);
  }
  if (action.type == WebActionType::Scroll && action.code == SB_THUMBPOSITION) {
    const nlohmann::json& position = request.at("position");
    QD_FUZZ_CHECK(position.is_number_unsigned()
                      ? action.position >= 0 &&
                            position.get<uint64_t>() == static_cast<uint64_t>(action.position)
                      : position.get<int64_t>() == action.position);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qdfuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  settings_web::RequestFacts facts;
  in.Field(&facts.host);
  facts.hasOrigin = in.Field(&facts.origin);
  facts.hasToken = in.Field(&facts.token);
  CheckRequestFacts(facts);
  const std::string_view body = in.Rest();
  CheckAction(body);
  (void)settings_web::KeyCode(std::string(body.substr(0, 64)));
  return 0;
}
