#pragma once
// One row of the server error table "Templates/errorcodes": a failure code or message text of the
// game server and the text the player is shown for it.

#include <cstdint>
#include <string>

#include "framework/tables/TemplateBase.h"

namespace candrel {

class ErrorCodeTemplate : public TemplateBase {
 public:
  /// The server's numeric error code.
  std::int32_t ErrorCode() const { return mErrorCode; }
  void SetErrorCode(std::int32_t value) { mErrorCode = value; }
  /// The server's message (or the fragment of it) that identifies the error.
  const std::string& Message() const { return mMessage; }
  void SetMessage(std::string value) { mMessage = std::move(value); }
  /// The text shown to the player.
  const std::string& Content() const { return mContent; }
  void SetContent(std::string value) { mContent = std::move(value); }

  static const PropertyTable& Properties();

 private:
  std::int32_t mErrorCode = 0;
  std::string mMessage;
  std::string mContent;
};

}  // namespace candrel
