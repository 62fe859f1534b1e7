#pragma once
// How the product list (and a lookup's "Incluir") opens the product editor without including it: the
// editor's unit sets the opener when its windows register.
#include <QString>

#include <functional>

class QWidget;

// Opens the editor in the mode of Frm_principal->ModoEdicao ("I" include, "A" alter, "C" consult) on the
// product `codigo` (empty when including); true when the editor saved. Empty until the editor registers.
using AbreEditorProduto = std::function<bool(QWidget* pai, const QString& codigo)>;
AbreEditorProduto& EditorDeProduto();
