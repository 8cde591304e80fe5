#pragma once

namespace tamiq {

/// Lets the window repaint and take clicks during long work. Cheap enough to call after every step:
/// it does nothing until a frame's time has passed since it last ran.
void PumpMessages();

} // namespace tamiq
