// The text an error box shows for a failure's message.
#pragma once

#include <string>

// The message with "." appended when it is not empty and its last byte is
// greater than "." (46): "File not found" becomes "File not found.", while a
// message ending in "." or "!" stays as it is.
std::string ErrorBoxText(std::string message);
