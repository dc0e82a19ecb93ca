#pragma once
#include <QUrl>

// Opening web pages, mailto: links, help pages and files with the desktop's
// own programs; tests record the calls instead.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    virtual bool openUrl(const QUrl& url);
};
