#pragma once

#include <QStringList>

struct xcb_connection_t;

namespace tamiq {

// What a window could be opened on, asked before Qt tries: Qt ends the program where it can open none.

/// The names of the platforms that Qt has plugins for here, in lower case: "offscreen", "xcb"…
QStringList InstalledPlatforms();

/// A connection to the X server that `display` names (":0", "host:1.0"), which answers where the server
/// lets the program in. Hold it until Qt has opened its own: a server that loses its last client starts
/// anew, and refuses whoever comes meanwhile.
class XDisplay {
public:
    explicit XDisplay(const QString& display);
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;
    ~XDisplay();

    bool Answers() const;

private:
    xcb_connection_t* connection_ = nullptr;
};

/// Whether a Wayland compositor listens at `display`: a socket in the user's runtime folder, or a path.
bool WaylandDisplayAnswers(const QString& display);

} // namespace tamiq
