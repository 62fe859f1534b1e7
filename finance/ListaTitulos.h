#pragma once
// What the receivables and payables lists have in common: the value and due-date search edits,
// the code edit with its lookup, the situation filter, the rows marked in the order the user
// marked them, the multiple settlement and reversal around the settlement dialog and the deletion
// of an open title with its audit row. Each list keeps its own columns, tables, rules and texts.
#include "core/ListaCadastro.h"
#include "core/UsuarioFez.h"
#include "db/Decimal.h"
#include "finance/CamposFinanceiros.h"
#include "finance/RegrasFinanceiras.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

// What one list of titles tells the shared part.
struct FeitioListaTitulos {
    QString rotuloDatas;            // the caption over the due-date edits
    QString nomeCodigo;             // object names of the code edit, its lookup button and label
    QString nomeBotaoCodigo;
    QString nomeRotuloCodigo;
    QString itemAberto;             // the situation filter's two items
    QString itemFechado;
    QString situacaoFechada;        // SITUACAO of a settled title
    QString tabela;                 // the titles' table
    QString campoVencimento;        // its due-date column
    // The code edit's check on leaving it (BuscaCampo's field, key and table, and the message when
    // the code does not exist) and its lookup window.
    QString campoCodigo;
    QString chaveCodigo;
    QString tabelaCodigo;
    QString codigoNaoEncontrado;
    BuscaFinanceira buscaCodigo;
};

class TListaTitulos : public TListaCadastro {
    Q_OBJECT
public:
    QLineEdit* Edt_inicial;
    QLineEdit* Edt_final;
    QPushButton* BtnPesquisa;
    QLineEdit* Data1;
    QLineEdit* Data2;
    QPushButton* BtnPesquisa2;
    TRadioGroup* RgSituacao;        // open, settled

    virtual void BaseQuery() = 0;
    virtual void BtnPesquisaClick() = 0;
    virtual void BtnPesquisa2Click() = 0;
    void Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores) override;
    QColor CorTextoLinha(int linha) const override;

    // The SEQUENCIA of the marked rows, in the order they were marked.
    QList<qint64> Marcados() const;
    // Several marked rows: Alterar is the multiple settlement or reversal of those rows.
    bool AlteraOsMarcados() const override { return Marcados().size() >= 2; }

protected:
    TListaTitulos(Query& lista, FeitioListaTitulos feitio, QWidget* parent);

    QLineEdit* EdtCodigo;
    QPushButton* BtnCodigo;
    QLabel* LblCodigoTitulos;

    // The list shows the settled titles.
    bool Fechados() const;
    // The code edit on leaving it: its description into the label, or the message and the focus back.
    bool ConfereCodigo();
    void AbreBuscaDoCodigo();

    // A typed amount with the point or comma as its decimal separator, in centavos; nullopt when it
    // is no number.
    static std::optional<Decimal> ValorDigitado(const QLineEdit* e);
    static QDate DataDigitada(const QLineEdit* e);
    static bool DataVazia(const QLineEdit* e);
    // The amount condition of a search over `expressao`: between both edits, or equal to the one
    // given; false (after the message) when one is no number.
    bool CondicaoDeValor(const QString& expressao, QString* condicao, QVariantMap* parametros);
    // Adds to the value search the due dates typed: between both, or the first alone.
    void AcrescentaVencimentos(QString* condicao, QVariantMap* parametros) const;
    // The due-date search's own condition: between both dates, or on the first.
    void CondicaoDosVencimentos(QString* condicao, QVariantMap* parametros) const;
    // The first date is required and both must be valid; false after the message.
    bool VerificaDatas(const QString& inicialIncorreta, const QString& finalIncorreta);
    // Sets the list's select (the store and situation bound) and reopens it once it has been shown.
    void AbreTitulos(const QVariantMap& parametros, const QString& sqlLista, const QString& sqlOrdenada);
    // The column a title click searches by, qualified by its table; the partner's name by its own.
    QString ColunaDoTitulo(int coluna, const QString& campoNome, const QString& colunaNome) const;

    // With two or more rows marked: the multiple settlement (open titles, after the settlement
    // dialog) or reversal (settled ones), each after its question. True when it handled the click.
    bool AlteraVariosMarcados(const std::function<void(const QDate&, const QString&, const QString&, int)>& liquida,
                              const std::function<void()>& estorna);
    using LiquidacaoDeTitulos = QList<qint64> (*)(Transaction&, const QList<qint64>&, const QDate&, const QString&,
                                                  const QString&, const AutorFinanceiro&, int);
    using EstornoDeTitulo = int (*)(Transaction&, qint64, bool, const AutorFinanceiro&);
    // Settles or reverses the marked titles in one transaction and names those another
    // workstation had already changed.
    void LiquidaMarcados(LiquidacaoDeTitulos liquida, const QDate& data, const QString& meio, const QString& documento,
                         int conta);
    void EstornaMarcados(EstornoDeTitulo estorna, const QString& avisoNaoEstornados);
    // Deletes the current open title after `pergunta` + its number + " ?", with its audit row.
    void ExcluiTituloAberto(const QString& pergunta, const std::function<RegistroAuditoria()>& auditoria,
                            void (*exclui)(Transaction&, qint64));

    // After the list's first show (the select opened and the print button hidden).
    virtual void PrimeiraExibicao() {}

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A failed run rolls back all it wrote; a finished one is committed (false when that failed).
    void DesfazTitulos();
    bool GravaTitulos(Transaction& transacao);
    // Runs `corpo` over the marked titles in the list's transaction: committed and the list
    // reopened, then the titles it returns named after `avisoNaoFeitos`; on an error all is rolled
    // back (a rule's refusal shown as its message when `avisaErroFinanceiro`).
    void ExecutaNosMarcados(const std::function<QList<qint64>(Transaction&)>& corpo, bool avisaErroFinanceiro,
                            const QString& avisoNaoFeitos);

    FeitioListaTitulos feitio_;
    QList<int> marcados_;
    bool avisando_ = false;
    bool consultaPronta_ = false;
};
