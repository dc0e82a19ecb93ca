#pragma once
#include <QMainWindow>

// The main window: hosts every page and dispatches every command.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
};
