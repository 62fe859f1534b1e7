#pragma once
// What the receivable and payable entry forms share: the edits both pages hold, the lookups of
// their codes, the situation label, the help window, and the adjustment a settlement shows. Each
// form builds its page in its own order and keeps its own party, dates and saves.
#include "core/ListaCadastro.h"
#include "finance/RegrasFinanceiras.h"

#include <QString>
#include <QStringList>

#include <functional>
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
    // The amount due into its label, and the settled value it proposes.
    virtual void Totaliza() = 0;
    // Whether the title is settled (received or paid).
    virtual bool Liquidado() const = 0;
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
    // The caption: what the form does, then the current store.
    void TituloComLoja(const QString& inicio);
    // The button frame at the foot, the size, the totals redone on leaving an amount, and the key.
    void CompletaMontagem();
    // The show event; on the first showing, the first page, the amounts and descriptions, the place
    // and focus the form opens with, and the event filter on the line edits below `filtrados`
    // (true then).
    bool PrimeiraExibicao(QShowEvent* event, QLineEdit* parte, QWidget* filtrados);
    // The focus on the party's edit, or on the means when the party is fixed.
    void FocoNoPrimeiro(QLineEdit* parte);

    // What the save asks: settle an open title (its date and value proposed when empty), or reopen a
    // settled one. A settlement without a date, or a settled title kept without one, stops the save.
    enum class Resposta { Grava, Liquida, Reabre };
    struct TextosDaPergunta {
        QString dataFaltando;    // the settlement's date was empty (now proposed)
        QString reabrir;         // the question over a settled title
        QString dataExigida;     // a settled title kept has no date
    };
    Resposta PerguntaDoTitulo(QLineEdit* data, TCurencyEdit* valor, const std::function<Centavos()>& devido,
                              const TextosDaPergunta& textos);
    // The author, the title and the situation read into an update of the title, and the update run:
    // a title changed meanwhile at another workstation is not overwritten.
    void ExecutaAtualizacao(Query& q, Transaction& transacao, const QString& situacaoLida,
                            const AutorFinanceiro& autor);
    // The amounts as typed: a text that is not a number, or a negative title value or settled
    // value (`liquidado`), gives its message naming the field (the focus on it); empty when fine.
    QString ValoresRecusados(TCurencyEdit* liquidado);
    // A typed date that is not one: cleared, focused, and the message; empty when it is fine.
    static QString DataIncorreta(QLineEdit* data, const QString& mensagem);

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
// The tab order, in the given order.
void OrdemDeTabulacaoDoTitulo(std::initializer_list<QWidget*> ordem);
