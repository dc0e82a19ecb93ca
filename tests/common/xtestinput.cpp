#include "xtestinput.h"
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
// Xlib's names last: some are macros that Qt's headers use as words.
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace {

// The X key symbol of a key as the tests name it; NoSymbol for one they never press.
KeySym symbolOf(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return XK_F1 + (key - Qt::Key_F1);
    // The printable ones keep their code as their symbol.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return KeySym(key);
    switch (key) {
    case Qt::Key_Alt: return XK_Alt_L;
    case Qt::Key_AltGr: return XK_ISO_Level3_Shift;
    case Qt::Key_Control: return XK_Control_L;
    case Qt::Key_Shift: return XK_Shift_L;
    case Qt::Key_Meta: return XK_Super_L;
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backtab: return XK_ISO_Left_Tab;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Page_Up;
    case Qt::Key_PageDown: return XK_Page_Down;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    default: return NoSymbol;
    }
}

}

// The test's own connection to the display, and the markers it sent and saw
// come back through the program's.
struct XTestInput::Link : QAbstractNativeEventFilter {
    Display* display = nullptr;
    Atom markerType = 0;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    // A window of the program's own that the markers are sent to (never
    // shown); it lasts as long as the program's connection to the display.
    QWindow* target = nullptr;
    unsigned long sent = 0;
    unsigned long seen = 0;

    ~Link() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        if (display)
            XCloseDisplay(display);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        auto* client = static_cast<xcb_client_message_event_t*>(message);
        if (client->type != markerType)
            return false;
        seen = client->data.data32[0];
        return true;
    }

    // A client message to `window`, which the server hands to the program that made it.
    void sendMessage(unsigned long window, Atom messageType, long first, long second)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = messageType;
        e.xclient.format = 32;
        e.xclient.data.l[0] = first;
        e.xclient.data.l[1] = second;
        XSendEvent(display, window, False, NoEventMask, &e);
    }
};

XTestInput* XTestInput::get()
{
    static std::unique_ptr<XTestInput> made;
    static bool failed = false;
    // Without it every test that presses keys fails, once.
    static const ::testing::TestInfo* failedIn = nullptr;
    if (made)
        return made.get();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto link = std::make_unique<Link>();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!failed) {
        link->display = XOpenDisplay(nullptr);
        failed = !link->display || !XTestQueryExtension(link->display, &event, &error, &major, &minor);
    }
    if (failed) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (test != failedIn)
            ADD_FAILURE() << "the X display has no test extension (XTEST) to send keys through";
        failedIn = test;
        return nullptr;
    }
    // A key held while the program is busy must not repeat.
    XAutoRepeatOff(link->display);
    link->markerType = XInternAtom(link->display, "ZORVEL_TEST_INPUT_ARRIVED", False);
    link->protocols = XInternAtom(link->display, "WM_PROTOCOLS", False);
    link->deleteWindow = XInternAtom(link->display, "WM_DELETE_WINDOW", False);
    link->target = new QWindow;
    link->target->create();
    QCoreApplication::instance()->installNativeEventFilter(link.get());
    made.reset(new XTestInput(std::move(link)));
    return made.get();
}

XTestInput::XTestInput(std::unique_ptr<Link> link)
    : m_link(std::move(link))
{
}

XTestInput::~XTestInput() = default;

void XTestInput::key(Qt::Key key, bool down)
{
    const KeySym symbol = symbolOf(key);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_link->display, symbol);
    if (!code) {
        ADD_FAILURE() << "no X key sends the key " << std::hex << int(key);
        return;
    }
    XTestFakeKeyEvent(m_link->display, code, down ? True : False, CurrentTime);
}

void XTestInput::click(QPoint global)
{
    XTestFakeMotionEvent(m_link->display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(m_link->display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_link->display, Button1, False, CurrentTime);
}

void XTestInput::closeBox(const QWindow& window)
{
    // What a window manager sends when its frame's close box is clicked.
    m_link->sendMessage(window.winId(), m_link->protocols, long(m_link->deleteWindow), CurrentTime);
}

void XTestInput::mark()
{
    ++m_link->sent;
    m_link->sendMessage(m_link->target->winId(), m_link->markerType, long(m_link->sent), 0);
    XFlush(m_link->display);
}

bool XTestInput::arrived() const
{
    return m_link->seen == m_link->sent;
}
