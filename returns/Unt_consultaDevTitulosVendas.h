#pragma once
// The receivables a one-note return discounts ("Desconto em títulos "): a list over the return
// editor's in-memory discount table, whose rows the discount dialog adds and changes. Nothing is
// written to the database: the editor's save posts the table.
#include <QDialog>
#include <QVariantMap>
#include <QString>

class DataSetModel;
class MemTable;
class QTableView;
class TFrameBase;

class TFrm_ConsultaDevTitulosVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ConsultaDevTitulosVendas(QWidget* parent = nullptr);
    ~TFrm_ConsultaDevTitulosVendas() override;

    TFrameBase* TFrameBase1;
    QTableView* Dbg_Grid;
    DataSetModel* Modelo;

    void TFrameBase1TbIncluirClick();
    void TFrameBase1TbAlterarClick();
    void TFrameBase1TbExcluirClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFrm_ConsultaDevTitulosVendas* Frm_ConsultaDevTitulosVendas;

// The return whose discounts the windows gather, from the editor open now: the several-note
// editor, else the one-note editor (altering a return of several notes or not). A return of
// several notes discounts any open receivable of its client in the store; one of one note, those
// of its sale.
struct DevolucaoDosTitulos {
    MemTable* titulos = nullptr;   // the editor's discount table
    MemTable* itens = nullptr;     // its item table
    int cliente = 0;
    QString loja;
    int numero = 0;                // the stored return (0: a new one)
    int venda = 0;                 // the sale of a one-note return
    bool variasNotas = false;
    bool aberta() const { return titulos && itens; }
};
DevolucaoDosTitulos DevolucaoAbertaDosTitulos();
// The receivables the return may discount, whatever their situation: a condition on CONTASARECEBER
// (by the table's own name) and its parameters. The client's at the store; for a return of one
// note, only those its sale's own posting wrote, never an agency sale's of the same store, number
// and client.
QString CondicaoTitulosDaDevolucao(const DevolucaoDosTitulos& devolucao);
QVariantMap ParametrosTitulosDaDevolucao(const DevolucaoDosTitulos& devolucao);
