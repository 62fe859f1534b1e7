#pragma once
// The application object of the program and of the tests: an error that escapes the handler of
// any window (a database error, any std::exception) goes to the application's error handler
// instead of ending the program, and the user is back in the window that raised it.
#include <QApplication>

class TAplicacao : public QApplication {
    Q_OBJECT
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
