#pragma once
// What the receivable and payable entry forms share: the edits both pages hold, the lookups of
// their codes, the situation label, the help window, and the adjustment a settlement shows. Each
// form builds its page in its own order and keeps its own party, dates and saves.
#include "core/ListaCadastro.h"
#include "finance/RegrasFinanceiras.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class DataSet;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TCurencyEdit;
class TRadioGroup;

class TDetalheTitulo : public TDetalheCadastro {
    Q_OBJECT
public:
    QTabWidget* PageControl1 = nullptr;
    QLabel* LblSituacao = nullptr;           // "Aberto" red, the settled text navy
    QLineEdit* Edt_MeioPgto = nullptr;
    QPushButton* BtnMeio = nullptr;
    QLabel* LblMpg = nullptr;
    QLineEdit* Edt_Duplicata = nullptr;      // NDUPLIC
    QDateEdit* Dtp_DataVencimento = nullptr;
    QLineEdit* Edt_Nota = nullptr;           // NTITULO
    TCurencyEdit* Edt_VlrTit = nullptr;
    TCurencyEdit* Edt_Desconto = nullptr;
    TCurencyEdit* Edt_Juros = nullptr;
    TCurencyEdit* Edt_Taxas = nullptr;
    TRadioGroup* RgCheque = nullptr;
    QLineEdit* Edt_Conta = nullptr;
    QPushButton* BtnConta = nullptr;
    QLabel* LblConta = nullptr;
    QLineEdit* Edt_PlanoDeContas = nullptr;  // "99.99.99.9999"
    QPushButton* BtnPlano = nullptr;
    QLabel* LblPlano = nullptr;
    TRadioGroup* RgDuvidoso = nullptr;       // "Sim", "Não"
    QLineEdit* Edt_Centro = nullptr;
    QPushButton* BtnCentro = nullptr;
    QLabel* LblCentro = nullptr;
    QLineEdit* Edt_Historico = nullptr;
    QPlainTextEdit* MemoNegociacao = nullptr;

    // The title being altered (0 on include), or the last one the save wrote.
    qint64 Sequencia = 0;

    // The descriptions of the typed codes; false at the first code not found (after its message,
    // with the focus on it).
    bool DescricoesF2();
    void BtnCentroClick();

protected:
    explicit TDetalheTitulo(QWidget* parent);

    // The message of the first typed code not found (its label cleared, the focus on it), or empty.
    virtual QString CodigoNaoEncontrado() = 0;
    // The means, account and cost-centre lookups of CodigoNaoEncontrado, in that order.
    QString MeioEContaNaoEncontrados();
    QString CentroNaoEncontrado();
    bool EhCheque() const;

    // The situation caption at (500, 6) and its label below it.
    void CriaSituacao(QWidget* p, const QString& aberto);
    // The means edit, its button and its description of that width.
    void CriaMeio(QWidget* p, int larguraDescricao);
    // From the cheque choice down to the history, as both pages lay them out.
    void CriaChequeAteHistorico(QWidget* p, const QString& rotuloDuvidoso, bool centroNumerico);
    // The situation label's text and colour; `bloqueado` is what a settled title may not change.
    void MostraSituacaoDoTitulo(bool liquidado, const QString& textoLiquidado, QWidget* bloqueado);
    // The columns both tables name alike, into their edits.
    void PreencheComuns(const DataSet& titulo);

    void BuscaMeio();
    void BuscaConta(const QString& tituloJanela);
    void BuscaPlano(const QString& tituloJanela, const QString& sql);

    void AbreAjudaDoTitulo(const QString& titulo, const QStringList& linhas);
    // A date typed past today is told and the focus goes back to it.
    void AvisaDataFutura(QLineEdit* data, const QString& mensagem);
    // Whether a code edit shared by both pages is the one left (its description follows).
    bool EhCodigoComum(const QObject* watched) const;
    // The descriptions, once the focus has settled.
    void DescricoesDepois();
    // The settlement's difference shown as interest (more received or paid) or discount (less).
    void MostraDiferenca(Centavos diferenca);

    void PosicionaLista(Query& lista) override;

    bool avisando_ = false;
    bool mostrado_ = false;
};

// A required field: when it is missing, its focus and message.
struct ExigidoTitulo {
    bool falta;
    QWidget* foco;
    const char* mensagem;
};
// The message of the first missing one (the focus on it), or empty.
QString PrimeiroExigidoFaltando(std::initializer_list<ExigidoTitulo> exigidos);
