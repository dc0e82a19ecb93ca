#pragma once
#include <QPoint>
#include <Qt>
#include <memory>

class QWindow;

// Keys and clicks through the X server's test extension, on the display the
// program runs on (the xcb platform): the server sends them as it sends a
// keyboard's and a mouse's, to the window it gives the keyboard, with its own
// key map, grabs and window activation. What was sent up to mark() has
// reached the program once arrived() says so: a marker sent behind it, on
// the same road, has been taken from the program's queue.
class XTestInput {
public:
    // The sender of this process's display, made when first asked; nullptr
    // when the program is on another platform. A display without the test
    // extension, or a build without it, fails the test asking.
    static XTestInput* get();
    ~XTestInput();
    XTestInput(const XTestInput&) = delete;
    XTestInput& operator=(const XTestInput&) = delete;

    // A key going down or up.
    void key(Qt::Key key, bool down);
    // A left click at a point of the screen.
    void click(QPoint global);
    // The close box of the frame of `window` clicked.
    void closeBox(const QWindow& window);
    // Sends what was queued, and a marker behind it.
    void mark();
    // The last marker has reached the program.
    bool arrived() const;

private:
    struct Link;
    explicit XTestInput(std::unique_ptr<Link> link);
    std::unique_ptr<Link> m_link;
};
