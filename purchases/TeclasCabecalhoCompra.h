#pragma once
// The keys of a purchase document header with its line grid (the purchase quote, the supplier
// order): in the grid Insert includes a line, Delete removes it and Enter alters it; Insert
// includes from any field too; everywhere else the entry keys (Enter and the up arrow move,
// Page Down saves once the header's codes pass their check, Esc leaves).
#include <functional>

class QKeyEvent;
class QObject;

struct TeclasCabecalhoCompra {
    std::function<void()> proximo;     // the header's focusNextChild
    std::function<void()> anterior;    // the header's focusPreviousChild
    std::function<void()> incluir;
    std::function<void()> alterar;
    std::function<void()> excluir;
    std::function<bool()> confere;     // the codes' check before Page Down saves
    std::function<void()> salva;
    std::function<void()> sai;
    bool setasNaGrade = false;         // the up arrow in the grid moves between its rows
};

// True when the key was taken.
bool TeclaDoCabecalhoCompra(QObject* alvo, const QKeyEvent* tecla, const QObject* grade, const TeclasCabecalhoCompra& t);
