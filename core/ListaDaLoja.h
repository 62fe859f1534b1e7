#pragma once
// The lists of one store's documents (purchases, purchase quotes, purchase and consignment
// returns): the list's texts name the store as a parameter, which takes the current store's code
// whenever the menu loads the list and whenever a title click reorders it; the print of the
// current document; and, where the list gives it, the "Duplicata" button that writes the current
// document's NF-e text. Defined in ListaCadastro.cpp, beside the list flow it extends.
#include "core/ListaCadastro.h"

#include <QPointer>

class QPushButton;

class TListaDaLoja : public TListaCadastro {
    Q_OBJECT
public:
    // `parametroLoja`: the parameter of the list's texts that holds the store (":CDLOJA").
    TListaDaLoja(Query& lista, const QString& parametroLoja, QWidget* parent = nullptr);

    // The current store's documents: the list reopened on its own text, bound to that store only.
    void CarregaDaLoja();
    // The menu's opening: the caption, the current store's documents, the bar in the edition's
    // colour and name, the list shown modally (it frees itself when it closes).
    void AbreDaLoja(const QString& titulo);
    // The current store's code (empty before the main window exists).
    static QString LojaAtual();

    // "Arquivo vazio." on an empty list; otherwise the print, laid out once, filled from the
    // current document and previewed.
    void TFrameBase1TbListarClick() override;
    // The "Duplicata" button and the record navigator beside it (null where the list has none).
    QPushButton* Panel1 = nullptr;
    QWidget* DBNavigator1 = nullptr;
    // "Duplicata": "Arquivo vazio." on an empty list; otherwise "Gerar Nf-E ?" and, on yes, the
    // NF-e text of the current document.
    void DuplicataClick();
    virtual void GeraNfeTxt() {}

protected:
    // The table of the document's own columns, which a title click qualifies with it; a column
    // of a joined table is qualified with the one TabelaDaColuna names ("FANTASIA": "LOJA").
    QString TabelaDocumento;
    QMap<QString, QString> TabelaDaColuna;
    // The queries closed when the list closes (the print's, the lines').
    QList<QPointer<Query>> ConsultasAoFechar;

    // Reopens the list on SqlLista bound to ParametrosLista.
    void CarregaLista();
    // Reopens `consulta` on `sql` with `parametros`, every value a bound parameter.
    static void AbreConsulta(Query& consulta, const QString& sql, const QVariantMap& parametros);
    // A query of the window's own, on the system's database.
    Query* NovaConsulta(const char* nome, const QString& sql);

    // Opens the print's queries on the current document and fills its labels; false (the clerk
    // told why) when the print is not to be shown.
    virtual bool PreparaImpressao() { return true; }
    // The page header of the print, of `altura`, named "QRBand1", on portrait `papel` under the
    // document title `titulo`: the store's name centred on top (QrLblEmpresa), the date and the
    // time at left and `pagina` with the page number at right from line `topo`.
    report::Band& CabecalhoDocumento(const QString& titulo, report::Paper papel, double altura, double topo,
                                     const QString& pagina = QStringLiteral("Página :"));
    // A bold caption at (x, y) and, returned, the empty label of its value at (xValor, y).
    static report::Label* Rotulado(report::Band& faixa, const QString& titulo, double x, double y, double xValor);

    // Panel1 at (4, topo) and DBNavigator1 beside it.
    void CriaBotaoDuplicata(int topo);

    // A document's editor is a window of its own, which the list's include and alter open.
    TDetalheCadastro* CriaDetalhe() override { return nullptr; }
    // The title click keeps the store bound, and whatever else the list binds.
    QVariantMap ParametrosDaPesquisa() const override { return ParametrosLista; }
    void PreparaPesquisa(const QString& campo) override;
    QString ColunaPesquisa(int coluna) const override;
    void closeEvent(QCloseEvent* event) override;

private:
    const QString parametroLoja_;
    bool impressaoMontada_ = false;
};
