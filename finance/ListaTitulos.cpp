/*
 * Runs what the lists of titles share: it builds the search row, turns typed amounts and dates
 * into SQL conditions with bound parameters, and settles, reverses or deletes titles picked in the
 * grid. A concrete list hands its select to AbreTitulos, which adds the store and the situation;
 * the query is opened there only once the first show is under way. Selection changes in the grid
 * feed marcados_, and the multiple runs read their titles from it through Marcados. Writes go
 * through the list query's own transaction: an exception rolls them back, otherwise GravaTitulos
 * commits and the list is loaded again.
 */
#include "finance/ListaTitulos.h"

#include "core/Cores.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/Unt_data.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>

#include <utility>

namespace {

// The mask keeps the two slashes in the text, so an untouched edit reads "//" and not an empty
// string. Code that asks whether a date was typed has to go through DataVazia.
QLineEdit* ListaTitulosEditData(QWidget* pai, const char* nome, int x, int y)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setGeometry(x, y, 84, 21);
    return e;
}

QPushButton* ListaTitulosBotao(QWidget* pai, const QString& texto, const QString& nome, int x, int y, int largura)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setGeometry(x, y, largura, 24);
    return b;
}

QLineEdit* ListaTitulosEditValor(QWidget* pai, const char* nome, int x)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(x, 94, 90, 21);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// The titles another workstation had changed, after `texto`.
void ListaTitulosAvisaNaoFeitos(const QString& texto, const QList<qint64>& titulos)
{
    // An empty list means that no title was left out, so no message appears. With 12 and 15 in the
    // list, the text ends in "12, 15".
    if (titulos.isEmpty())
        return;
    QStringList numeros;
    for (const qint64 s : titulos)
        numeros << QString::number(s);
    AvisoUsuario(texto + numeros.join(QStringLiteral(", ")), QStringLiteral("OK"), QStringLiteral("I"));
}

} // namespace

// The parameter is moved into feitio_, so the body must read captions and object names from the
// member. No select is built here: BaseQuery is pure virtual in this class and cannot be called
// before the derived list exists, so it waits for showEvent.
TListaTitulos::TListaTitulos(Query& lista, FeitioListaTitulos feitio, QWidget* parent)
    : TListaCadastro(lista, parent), feitio_(std::move(feitio))
{
    TextoAjuda = QStringLiteral(
        "Para marcar vários títulos use a tecla Shift com as setas, ou a tecla Ctrl com um clique. Com vários títulos "
        "marcados, o botão Alterar oferece a baixa múltipla, que pede a data, o meio de pagamento e o documento comuns a "
        "todos; deixando o meio de pagamento e o documento em branco, cada título mantém os seus.");
    // Extended selection is what lets marcados_ grow past one row. With single selection Marcados
    // would never reach two titles, and the multiple settlement could not be offered.
    Dbg_Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // The search rows below the bar: a caption on the bar's colour would stand half under its edge.
    (new QLabel(QStringLiteral("Pesquisar valores R$ entre "), this))->setGeometry(8, 76, 300, 16);
    Edt_inicial = ListaTitulosEditValor(this, "Edt_inicial", 8);
    (new QLabel(QStringLiteral("E"), this))->setGeometry(104, 96, 12, 16);
    Edt_final = ListaTitulosEditValor(this, "Edt_final", 118);
    BtnPesquisa = ListaTitulosBotao(this, QStringLiteral("Pesquisar"), QStringLiteral("BtnPesquisa"), 214, 92, 80);

    (new QLabel(feitio_.rotuloDatas, this))->setGeometry(310, 76, 400, 16);
    Data1 = ListaTitulosEditData(this, "Data1", 310, 94);
    (new QLabel(QStringLiteral("E"), this))->setGeometry(398, 96, 12, 16);
    Data2 = ListaTitulosEditData(this, "Data2", 412, 94);
    EdtCodigo = new QLineEdit(this);
    EdtCodigo->setObjectName(feitio_.nomeCodigo);
    EdtCodigo->setMaxLength(3);
    EdtCodigo->setGeometry(502, 94, 40, 21);
    BtnCodigo = ListaTitulosBotao(this, QStringLiteral("..."), feitio_.nomeBotaoCodigo, 544, 92, 24);
    // The button takes no focus, so the click itself does not send a FocusOut from EdtCodigo and
    // does not start the check of a half-typed code.
    BtnCodigo->setFocusPolicy(Qt::NoFocus);
    BtnPesquisa2 = ListaTitulosBotao(this, QStringLiteral("Pesquisar"), QStringLiteral("BtnPesquisa2"), 572, 92, 80);
    LblCodigoTitulos = new QLabel(this);
    LblCodigoTitulos->setObjectName(feitio_.nomeRotuloCodigo);
    LblCodigoTitulos->setGeometry(502, 116, 200, 16);

    RgSituacao = new TRadioGroup(QStringLiteral("Selecionar os registros "), {feitio_.itemAberto, feitio_.itemFechado}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(664, 76, 240, 44);
    RgSituacao->Item(0)->setGeometry(10, 20, 100, 18);
    RgSituacao->Item(1)->setGeometry(120, 20, 100, 18);
    // The filter must have a choice before the first BaseQuery, because AbreTitulos reads it
    // through Fechados to bind SITUACAO.
    RgSituacao->setItemIndex(0);

    connect(BtnPesquisa, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
    connect(BtnPesquisa2, &QPushButton::clicked, this, [this] { BtnPesquisa2Click(); });
    connect(BtnCodigo, &QPushButton::clicked, this, &TListaTitulos::AbreBuscaDoCodigo);
    // The signal is clicked and not toggled: toggled would fire for the button switched off as
    // well as for the one switched on, and the list would be queried twice for one change.
    for (int i = 0; i < 2; ++i)
        connect(RgSituacao->Item(i), &QRadioButton::clicked, this, [this] { BaseQuery(); });
    for (QLineEdit* e : {Edt_inicial, Edt_final, Data1, Data2, EdtCodigo})
        e->installEventFilter(this);

    // The marks in the order the user made them; a reopened list has none.
    connect(Dbg_Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& novos, const QItemSelection& desfeitos) {
                // Unmarked rows leave first and new ones go to the end, so a row unmarked and
                // marked again loses its place: 4, 7, 9 becomes 7, 9, 4 when 4 is clicked off and
                // on. The selection brings one index per column, so the contains test is what
                // keeps a row from entering several times.
                for (const QModelIndex& i : desfeitos.indexes())
                    marcados_.removeAll(i.row());
                for (const QModelIndex& i : novos.indexes())
                    if (!marcados_.contains(i.row()))
                        marcados_ << i.row();
            });
    // Row numbers mean nothing after a reset, and the selection model clears itself then without
    // emitting selectionChanged. Without this line, old row numbers would point at other titles.
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { marcados_.clear(); });
}

// Item 1 is the settled choice; anything else counts as open.
bool TListaTitulos::Fechados() const
{
    return RgSituacao->ItemIndex() == 1;
}

// On the first show consultaPronta_ is still false while BaseQuery runs, so AbreTitulos stores the
// select and returns without opening it. The flag turns true before the base class takes over, and
// later shows skip both first-time blocks.
void TListaTitulos::showEvent(QShowEvent* event)
{
    const bool primeira = !consultaPronta_;
    if (primeira)
        BaseQuery();   // only the select: the list's first show opens it
    consultaPronta_ = true;
    TListaCadastro::showEvent(event);
    // This part follows the base class so that an override of PrimeiraExibicao finds the select
    // already opened.
    if (primeira) {
        TFrameBase1->Tblistar->hide();
        PrimeiraExibicao();
    }
}

// CDLOJA and SITUACAO are inserted after the caller's parameters and replace entries of the same
// name, so a list cannot override the store or the situation filter by passing its own.
void TListaTitulos::AbreTitulos(const QVariantMap& parametros, const QString& sqlLista, const QString& sqlOrdenada)
{
    ParametrosLista = parametros;
    ParametrosLista.insert(QStringLiteral("CDLOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
    ParametrosLista.insert(QStringLiteral("SITUACAO"), Fechados() ? feitio_.situacaoFechada : kTituloAberto);
    SqlLista = sqlLista;
    // The text is left ending in "order by " for a column name to follow, so sqlOrdenada must come
    // without an order of its own.
    SqlOrdenada = sqlOrdenada + QStringLiteral(" order by ");
    if (!consultaPronta_)
        return;
    protegido([&] {
        // The order matters: the old result is closed, the SQL replaced, the parameters of the new
        // SQL bound, and only then is the query opened.
        Qr_Lista->close();
        Qr_Lista->setSql(SqlLista);
        for (auto it = ParametrosLista.cbegin(); it != ParametrosLista.cend(); ++it)
            Qr_Lista->setParam(it.key(), it.value());
        Qr_Lista->open();
        Qr_Lista->first();
    });
}

// An impossible date such as 31/02/2024, a half-typed one and an empty edit all give an invalid
// QDate. Callers that must tell the empty case apart ask DataVazia too.
QDate TListaTitulos::DataDigitada(const QLineEdit* e)
{
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

// Only digits count. A date with just the day typed is therefore not empty, and VerificaDatas
// reports it as incorrect instead of missing.
bool TListaTitulos::DataVazia(const QLineEdit* e)
{
    return SoDigitos(e->text()).isEmpty();
}

// Commas become points before parsing and the result is brought to two places, so "12,5" and
// "12.5" both search for 12.50.
std::optional<Decimal> TListaTitulos::ValorDigitado(const QLineEdit* e)
{
    QString t = e->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Decimal> d = Decimal::parse(t);
    return d ? d->rescaled(2) : std::nullopt;
}

// The tests form a chain, so at most one message appears, for the first problem found. The initial
// date is required because CondicaoDosVencimentos binds it without testing it.
bool TListaTitulos::VerificaDatas(const QString& inicialIncorreta, const QString& finalIncorreta)
{
    QString mensagem;
    QLineEdit* foco = Data1;
    if (DataVazia(Data1)) {
        mensagem = QStringLiteral("Digite a data inicial.");
    } else if (!DataDigitada(Data1).isValid()) {
        mensagem = inicialIncorreta;
    } else if (!DataVazia(Data2) && !DataDigitada(Data2).isValid()) {
        mensagem = finalIncorreta;
        // The wrong final date is erased as well as reported, so repeating the search without
        // typing another one uses the first date alone.
        Data2->clear();
        foco = Data2;
    }
    if (mensagem.isEmpty())
        return true;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    foco->setFocus();
    return false;
}

// Both edits are parsed before anything is written, so on false the condition and the parameters
// are untouched. With 10 and 20 typed the search is between 10.00 and 20.00; with 20 alone, in
// either edit, it is for exactly 20.00. Two empty edits return true and leave the condition as it
// was, so the caller must be ready for that.
bool TListaTitulos::CondicaoDeValor(const QString& expressao, QString* condicao, QVariantMap* parametros)
{
    const bool temInicial = !Edt_inicial->text().trimmed().isEmpty();
    const bool temFinal = !Edt_final->text().trimmed().isEmpty();
    const std::optional<Decimal> a = temInicial ? ValorDigitado(Edt_inicial) : std::nullopt;
    const std::optional<Decimal> b = temFinal ? ValorDigitado(Edt_final) : std::nullopt;
    if ((temInicial && !a) || (temFinal && !b)) {
        AvisoUsuario(QStringLiteral("O valor informado não é um número."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    if (a && b) {
        *condicao = expressao + QStringLiteral(" between :VALOR1 and :VALOR2");
        parametros->insert(QStringLiteral("VALOR1"), QVariant::fromValue(*a));
        parametros->insert(QStringLiteral("VALOR2"), QVariant::fromValue(*b));
    } else if (a || b) {
        *condicao = expressao + QStringLiteral(" = :VALOR1");
        parametros->insert(QStringLiteral("VALOR1"), QVariant::fromValue(a ? *a : *b));
    }
    return true;
}

// The text added starts with " and ", so it is meant to follow a condition already in place.
// Nothing is added unless the first date is valid.
void TListaTitulos::AcrescentaVencimentos(QString* condicao, QVariantMap* parametros) const
{
    const QString coluna = feitio_.tabela + QLatin1Char('.') + feitio_.campoVencimento;
    const QDate d1 = DataDigitada(Data1);
    const QDate d2 = DataDigitada(Data2);
    if (d1.isValid() && d2.isValid()) {
        *condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" between :DATA1 and :DATA2");
        parametros->insert(QStringLiteral("DATA1"), d1);
        parametros->insert(QStringLiteral("DATA2"), d2);
    } else if (d1.isValid() && DataVazia(Data2)) {
        *condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" = :DATA1");
        parametros->insert(QStringLiteral("DATA1"), d1);
    }
}

// This one replaces the condition instead of extending it. It relies on VerificaDatas having
// passed first, since :DATA1 is bound whatever the edit holds.
void TListaTitulos::CondicaoDosVencimentos(QString* condicao, QVariantMap* parametros) const
{
    const QString coluna = feitio_.tabela + QLatin1Char('.') + feitio_.campoVencimento;
    const QDate d2 = DataDigitada(Data2);
    if (d2.isValid()) {
        *condicao = coluna + QStringLiteral(" between :DATA1 and :DATA2");
        parametros->insert(QStringLiteral("DATA2"), d2);
    } else {
        *condicao = coluna + QStringLiteral(" = :DATA1");
    }
    parametros->insert(QStringLiteral("DATA1"), DataDigitada(Data1));
}

// Settled titles are navy, open ones red when due before today and blue otherwise, so a title due
// today is still blue, as is one without a valid due date. The row is read by its number and not
// through the cursor, because the row being painted need not be the current one.
QColor TListaTitulos::CorTextoLinha(int linha) const
{
    const Field* situacao = Qr_Lista->findField(QStringLiteral("SITUACAO"));
    const Field* vencimento = Qr_Lista->findField(feitio_.campoVencimento);
    if (!situacao || !vencimento)
        return {};
    if (Qr_Lista->valueAt(linha, situacao->index()).toString().trimmed() != kTituloAberto)
        return clNavy;
    const QDate d = Qr_Lista->valueAt(linha, vencimento->index()).toDate();
    return d.isValid() && d < QDate::currentDate() ? QColor(Qt::red) : QColor(Qt::blue);
}

// What is not named here is taken as a column of the titles' own table. A new list column that
// comes from a joined table needs its own case, or the search would look for it in the wrong
// table.
QString TListaTitulos::ColunaDoTitulo(int coluna, const QString& campoNome, const QString& colunaNome) const
{
    // Every column qualified by its table: the partner's and the title's tables share names.
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    if (campo == campoNome)
        return colunaNome;
    if (campo == QLatin1String("DESCRPLAN"))
        return QStringLiteral("PLANODECONTAS.DESCRPLAN");
    if (campo == QLatin1String("DESCRMEIO"))
        return QStringLiteral("MEIOPGTO.DESCRMEIO");
    return feitio_.tabela + QLatin1Char('.') + campo;
}

// The marks are row numbers and are translated against the rows loaded now, so this must be called
// before the list is reopened: the reset empties them.
QList<qint64> TListaTitulos::Marcados() const
{
    QList<qint64> s;
    const Field* seq = Qr_Lista->findField(QStringLiteral("SEQUENCIA"));
    if (!seq)
        return s;
    for (const int linha : marcados_)
        s << Qr_Lista->valueAt(linha, seq->index()).toLongLong();
    return s;
}

// False is returned only for fewer than two marks, which lets the caller go on with the single
// title. Answering no to a question also returns true, so a refusal does not fall through to the
// single alteration.
bool TListaTitulos::AlteraVariosMarcados(
    const std::function<void(const QDate&, const QString&, const QString&, int)>& liquida,
    const std::function<void()>& estorna)
{
    if (Marcados().size() < 2)
        return false;
    if (!Fechados()) {
        if (!AvisoUsuario(QStringLiteral("Você marcou vários registros. Deseja dar baixa múltipla nos registros marcados ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return true;
        auto* dialogo = Frm_Data = new TFrm_Data;
        // The dialog may be destroyed while its modal loop runs. The guard then turns null, so its
        // fields are not read and the delete below does nothing.
        QPointer<TFrm_Data> guarda(dialogo);
        ui::modal(dialogo);
        if (guarda && guarda->Confirmado)
            liquida(guarda->Data(), guarda->Meio(), guarda->Documento(), guarda->Conta());
        delete guarda.data();
        Frm_Data = nullptr;
    } else if (AvisoUsuario(QStringLiteral("Você marcou vários registros. Deseja dar estorno múltiplo nos registros marcados ?"),
                            QStringLiteral("SN"), QStringLiteral("P"))) {
        estorna();
    }
    return true;
}

void TListaTitulos::DesfazTitulos()
{
    // The transaction the run wrote in, whichever it is: nothing of a stopped run stays pending
    // for a later commit.
    Transaction& t = Qr_Lista->transaction();
    // An inactive transaction has nothing to undo and is left alone.
    if (t.active())
        t.rollbackRetaining();
}

// With a main window, its GravaBanco does the commit and reports the outcome. Without one, the
// given transaction is committed directly and the comma expression makes the result true.
bool TListaTitulos::GravaTitulos(Transaction& transacao)
{
    return Frm_principal ? Frm_principal->GravaBanco() : (transacao.commitRetaining(), true);
}

// The body must leave the commit to this method, so that a failure on the third title also undoes
// the first two. After an error it returns without calling BaseQuery, and the rows and their marks
// stay as they were for another try.
void TListaTitulos::ExecutaNosMarcados(const std::function<QList<qint64>(Transaction&)>& corpo,
                                       bool avisaErroFinanceiro, const QString& avisoNaoFeitos)
{
    Transaction& t = Qr_Lista->transaction();
    QList<qint64> naoFeitos;
    try {
        naoFeitos = corpo(t);
    } catch (const ErroFinanceiro& e) {
        DesfazTitulos();
        if (avisaErroFinanceiro)
            AvisoUsuario(e.mensagem(), QStringLiteral("OK"), QStringLiteral("I"));
        else
            TrataErro(e);
        return;
    } catch (const std::exception& e) {
        DesfazTitulos();
        TrataErro(e);
        return;
    }
    // The commit comes before BaseQuery so that the reload finds the stored state. The skipped
    // titles are named only when the commit worked, since otherwise the others were not settled or
    // reversed either.
    const bool gravou = GravaTitulos(t);
    BaseQuery();
    if (gravou)
        ListaTitulosAvisaNaoFeitos(avisoNaoFeitos, naoFeitos);
}

// The settlement function receives the whole list of titles in one call and returns those it
// skipped. Marcados is read inside the body, while the marks still exist.
void TListaTitulos::LiquidaMarcados(LiquidacaoDeTitulos liquida, const QDate& data, const QString& meio,
                                    const QString& documento, int conta)
{
    ExecutaNosMarcados(
        [&](Transaction& t) {
            return liquida(t, Marcados(), data, br::maiusculas(meio), br::maiusculas(documento), AutorAtual(), conta);
        },
        true,
        QStringLiteral("Os títulos abaixo não estavam mais em aberto e não foram liquidados novamente "
                       "(foram liquidados ou estão sendo alterados em outra estação):\r"));
}

// Titles are reversed one by one, so the refusal of one does not stop the rest: of 10, 11 and 12
// with 11 refused, 10 and 12 are reversed and 11 is named. Another kind of exception leaves the
// loop, and ExecutaNosMarcados then undoes the whole run.
void TListaTitulos::EstornaMarcados(EstornoDeTitulo estorna, const QString& avisoNaoEstornados)
{
    ExecutaNosMarcados(
        [&](Transaction& t) {
            QList<qint64> naoEstornados;
            const AutorFinanceiro autor = AutorAtual();
            for (const qint64 s : Marcados()) {
                try {
                    estorna(t, s, false, autor);
                } catch (const ErroFinanceiro&) {
                    // Reopened meanwhile at another workstation: nothing left to reverse.
                    naoEstornados << s;
                }
            }
            return naoEstornados;
        },
        false, avisoNaoEstornados);
}

void TListaTitulos::ExcluiTituloAberto(const QString& pergunta, const std::function<RegistroAuditoria()>& auditoria,
                                       void (*exclui)(Transaction&, qint64))
{
    if (Fechados()) {
        AvisoUsuario(QStringLiteral("Título quitado não pode ser excluído."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (ListaVazia())
        return;
    const qint64 seq = Qr_Lista->fieldByName(QStringLiteral("SEQUENCIA")).asInt64();
    if (!AvisoUsuario(pergunta + QString::number(seq) + QStringLiteral(" ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = Qr_Lista->transaction();
    try {
        // The audit row is made before the deletion, while the title is still there to be
        // described, and in the same transaction, so a failed deletion takes its audit row back
        // with it.
        GravaUsuarioFez(t, auditoria(), Frm_principal ? Frm_principal->UsuarioAtual() : QString());
        exclui(t, seq);
    } catch (const ErroFinanceiro& e) {
        DesfazTitulos();
        AvisoUsuario(e.mensagem(), QStringLiteral("OK"), QStringLiteral("I"));
        // After a refusal by the rules the list is loaded again, so the user sees the title as it
        // now stands; other errors leave the list alone.
        BaseQuery();
        return;
    } catch (const std::exception& e) {
        DesfazTitulos();
        TrataErro(e);
        return;
    }
    GravaTitulos(t);
    ReabreLista();
}

// An empty code is accepted and clears the label. An empty name from the lookup is what counts as
// a code that does not exist.
bool TListaTitulos::ConfereCodigo()
{
    const QString codigo = EdtCodigo->text().trimmed();
    if (codigo.isEmpty()) {
        LblCodigoTitulos->clear();
        return true;
    }
    QString nome;
    protegido([&] {
        nome = BuscaCampo(feitio_.campoCodigo, feitio_.chaveCodigo, feitio_.tabelaCodigo, DmQuiroval->DbQuiroval, codigo);
    });
    LblCodigoTitulos->setText(nome);
    if (!nome.isEmpty())
        return true;
    // The message can take the focus from the edit. The flag keeps that loss from queuing a second
    // check, which would bring the same message again.
    avisando_ = true;
    AvisoUsuario(feitio_.codigoNaoEncontrado, QStringLiteral("OK"), QStringLiteral("I"));
    avisando_ = false;
    EdtCodigo->setFocus();
    return false;
}

void TListaTitulos::AbreBuscaDoCodigo()
{
    protegido([&] { AbreBuscaFinanceira(feitio_.buscaCodigo, EdtCodigo, LblCodigoTitulos); });
    // With the focus back in the edit, leaving it later runs ConfereCodigo on the code the lookup
    // put there.
    EdtCodigo->setFocus();
}

void TListaTitulos::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // No printed list here: Shift only marks rows.
    if (tecla == Qt::Key_Shift)
        return;
    TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
}

// Keys typed in the five search edits are seen here before the edits get them, and returning true
// consumes them. F2 is passed to Dbg_GridKeyDown, so it does what it does in the grid.
bool TListaTitulos::eventFilter(QObject* watched, QEvent* event)
{
    const bool filtro = watched == Edt_inicial || watched == Edt_final || watched == Data1 || watched == Data2
                        || watched == EdtCodigo;
    if (filtro && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F2) {
            Dbg_GridKeyDown(Qt::Key_F2, k->modifiers());
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (watched == Edt_inicial || watched == Edt_final) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                BtnPesquisaClick();
                return true;
            }
            // Amounts only, the comma typed as the decimal point.
            const QString t = k->text();
            // Only single printable characters are tested; Backspace, the arrows and Ctrl
            // combinations carry no printable text and pass on. Typing 12,5 leaves 12.5 in the
            // edit. Pasted text does not come this way and is judged later by ValorDigitado.
            if (t.size() == 1 && t[0].isPrint()) {
                if (t[0] == QLatin1Char(',')) {
                    static_cast<QLineEdit*>(watched)->insert(QStringLiteral("."));
                    return true;
                }
                if (!t[0].isDigit() && t[0] != QLatin1Char('.')) {
                    QApplication::beep();
                    return true;
                }
            }
        }
    }
    // The check is queued so that the focus change is finished before a message opens or the focus
    // is moved back. Visibility is tested when the call runs, because the window may have been
    // closed in between.
    if (watched == EdtCodigo && event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event))
        QMetaObject::invokeMethod(this, [this] { if (isVisible()) ConfereCodigo(); }, Qt::QueuedConnection);
    return TListaCadastro::eventFilter(watched, event);
}
