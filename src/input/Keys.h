// Key names as hosts get them: a browser's KeyboardEvent.key ("ArrowLeft", " ", "=") or a
// desktop's key name ("Left", "Space"), with letters in either case. Count for a key the game
// does not use, or one pressed with a modifier (those are the system's and the browser's).
#pragma once

#include "platform/Input.h"

namespace conquest {

Key KeyFromHostName(const char* name, bool withModifier);

}  // namespace conquest
