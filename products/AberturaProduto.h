#pragma once
// How the product list (and a lookup's "Incluir") opens the product editor without including it: the
// editor's unit sets the opener when its windows register. Likewise how the product forms open the
// product's rows per store and their movements, a stock window.
#include <QString>

#include <functional>

class QWidget;

// Opens the editor in the mode of Frm_principal->ModoEdicao ("I" include, "A" alter, "C" consult) on the
// product `codigo` (empty when including); true when the editor saved. Empty until the editor registers.
using AbreEditorProduto = std::function<bool(QWidget* pai, const QString& codigo)>;
AbreEditorProduto& EditorDeProduto();

// The product the per-store window is about, as the product form's current product gives it.
struct ProdutoConsultado {
    QString codigo;              // MERCAD.CDMRC
    QString codigoFabricante;    // MERCAD.CDMRCFRN
    QString descricao;           // MERCAD.DESCRMERC
    QString marca;               // MERCAD.MARCA
};

// Opens the per-store window in the context "Empresas" (the rows maintained) or "Movim" (their
// movements consulted) under `caption`. Empty until the stock windows register: the product forms
// keep their buttons disabled then.
using AbreEmpresasProduto =
    std::function<void(const QString& contexto, const ProdutoConsultado& produto, const QString& caption)>;
AbreEmpresasProduto& EmpresasDoProduto();
