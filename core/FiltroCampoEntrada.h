#pragma once
// The field filter of an entry window's eventFilter: its keys, the fields' colours and the one
// run of each field's exit step when the user leaves it.
#include <functional>

class QEvent;
class QObject;
struct TeclasTela;

// A key TeclaDeEntrada takes with `teclas` is taken (true: the event is eaten); `pinta` colours
// the field as the focus enters or leaves it; the user's own leaving of a field (not while
// `avisando` or `saindo` is set) runs `saida` once, `avisando` set meanwhile so that the boxes it
// shows leave no field again, its error shown and the window kept.
bool FiltraCampoDeEntrada(QObject* campo, QEvent* event, const TeclasTela& teclas, bool& avisando, bool saindo,
                          void (*pinta)(QObject*, const QEvent*), const std::function<void()>& saida);
