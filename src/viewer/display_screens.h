#ifndef TALVORIN_VIEWER_DISPLAY_SCREENS_H_
#define TALVORIN_VIEWER_DISPLAY_SCREENS_H_

#include <functional>
#include <string_view>

#include "viewer/screen.h"

namespace talvorin {

// What the board shows at a "more" prompt, and in which colours. The board's
// own words come from its text file, which a viewer does not have.
inline constexpr std::string_view kMorePrompt = "(Enter) more, (N)onstop, (Q)uit?";
inline constexpr Attribute kPromptAttribute = 0x0E;
// With page breaks on, the board stops after this many lines.
inline constexpr int kPageLines = 23;

// Takes each screen in turn; false stops the reading.
using ScreenSink = std::function<bool(const Screen&)>;

// Shows the text of a display file as a caller's screen shows it and hands
// over every screen where it stops: at a "more" prompt (@MORE@, or the
// board's own page break), before @CLS@ clears what has been written, and at
// the end. Every byte is shown as it stands except CR, LF, tab and the codes
// @Xbf, @CLS@, @MORE@, @POFF@ and @PON@. Gives the number of screens handed
// over; there is always at least one.
int read_screens(std::string_view text, const ScreenSink& sink);

// What the caller's screen shows after a key answers its prompt: the
// prompt erased, the cursor where it began.
void answer_prompt(Screen& screen);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_DISPLAY_SCREENS_H_
