#pragma once
// The application object of the program and of the tests: an error that escapes the handler of
// any window (a database error, any std::exception) goes to the application's error handler
// instead of ending the program, and the user is back in the window that raised it. Qt's own
// dialogs and buttons (file dialogs, colour and font pickers, standard buttons) speak Portuguese.
// Its fonts are the program's own (platform/Fontes.h), set before Qt reads any.
// A click in a date edit chooses the part under the mouse, ready for the digits typed next.
#include <QApplication>
#include <QTranslator>

#include <functional>

class TAplicacao : public QApplication {
    Q_OBJECT
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // True when Qt's Brazilian Portuguese texts were found and installed.
    bool TraducaoQt() const { return traducaoQt_; }

private:
    QTranslator traducao_;
    bool traducaoQt_ = false;
};

// A request to end the program from outside (SIGTERM from a shutdown or a technician's kill,
// SIGHUP when its terminal closes): the signal only wakes the event loop, where `termino` runs as any other event
// (the program's exit path; the last one installed wins). Returns false when the signals could
// not be watched.
bool InstalaTerminoPorSinal(std::function<void()> termino);
