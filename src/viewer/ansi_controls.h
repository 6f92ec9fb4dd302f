#ifndef TALVORIN_VIEWER_ANSI_CONTROLS_H_
#define TALVORIN_VIEWER_ANSI_CONTROLS_H_

#include "viewer/ansi_sequence.h"
#include "viewer/screen_painter.h"

namespace talvorin {

// Carries out an escape sequence on the caller's screen as an ANSI terminal
// does: colours (m), the cursor's place and moves (H f A B C D E F G d),
// erases (J K; 2J clears the screen as @CLS@ does, in the current colours),
// save and restore (s u, ESC 7 ESC 8, which keep the colours too), the
// scroll region (r), inserted and deleted lines (L M). Any other shows and
// changes nothing.
void carry_out(const AnsiSequence& sequence, ScreenPainter& painter);

}  // namespace talvorin

#endif  // TALVORIN_VIEWER_ANSI_CONTROLS_H_
