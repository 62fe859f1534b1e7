/*
 * Runs the window that prints a stock counting sheet: the active products of the current store,
 * each with empty brackets for the quantity. Supplier, product and group are optional filters,
 * typed or picked in a lookup; leaving a field checks its code and fills the label beside it. The
 * report layout is built once, in the constructor, and bound to one query object. Each listing
 * repeats the checks, rewrites and opens that query, and previews the report only if there are
 * rows.
 */
#include "stock/Unt_RelContagem.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

// Set by AbreRelContagem and cleared by the window's destructor, so it is null before the first
// opening and again once that window is destroyed.
TFrm_RelContagem* Frm_RelContagem = nullptr;

namespace {

// A `maximo` of 0 leaves the QLineEdit limit as it is. Only `topo` varies, so that a field, its
// button and its label line up when given the same value.
QLineEdit* EditRelContagem(QWidget* pai, const char* nome, int maximo, bool maiusculas, int topo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    e->setGeometry(140, topo, 110, 22);
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // textEdited fires for the user's typing but not for setText, so writing the text back
            // does not call this lambda again. setText also sends the cursor to the end, hence the
            // saved position: typing b between A and C leaves ABC with the cursor after the B.
            const int posicao = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(posicao);
        });
    return e;
}

QToolButton* BotaoRelContagem(QWidget* pai, const char* nome, int topo)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    // The field ends at 140 + 110 = 250, so the button starts 4 pixels after it and ends at 280,
    // 10 short of the label.
    b->setGeometry(254, topo, 26, 22);
    return b;
}

QLabel* RotuloRelContagem(QWidget* pai, const char* nome, int topo)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    // The label ends at 290 + 360 = 650, inside the window's width of 665.
    l->setGeometry(290, topo, 360, 22);
    return l;
}

// Whether a code exists: the field of its row, or nothing.
std::optional<QString> LeCodigoRelContagem(const QString& sql, const QString& parametro, const QVariant& valor)
{
    // Stays empty unless a row was read. A row whose text is blank still counts as found, because
    // the optional then holds an empty string; the callers test the optional and not the text.
    // `parametro` must be the name used in `sql`.
    std::optional<QString> achado;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(sql);
        q.setParam(parametro, valor);
        q.open();
        if (!q.eof())
            achado = q.field(0).asString();
    });
    return achado;
}

} // namespace

// DmQuiroval must exist before the window is created, since the query takes its database and
// transaction from it in the initialiser.
TFrm_RelContagem::TFrm_RelContagem(QWidget* parent)
    : QDialog(parent),
      IBQryContagemEstoque(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelContagem"));
    // The window deletes itself when closed, so it has to be created with new, and its pointer
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(665, 270);
    new TGuardaJanela(this);
    TFrame11 = new TFrame1(this);
    TFrame11->move(0, 0);
    const std::pair<const char*, int> rotulos[] = {
        {"Fornecedor ......", 84}, {"Produto ..........", 112}, {"Grupo..............", 140}};
    for (const auto& [texto, topo] : rotulos)
        (new QLabel(QString::fromUtf8(texto), this))->setGeometry(16, topo, 120, 22);
    // Neither a length limit nor upper case is asked for, because this code is converted to a
    // number before it is compared; the other two fields are compared as text.
    Edt_FornecIni = EditRelContagem(this, "Edt_FornecIni", 0, false, 84);
    AceitaSoNumeros(Edt_FornecIni);
    BtnfornecIni = BotaoRelContagem(this, "BtnfornecIni", 84);
    LblDsFornecedor = RotuloRelContagem(this, "LblDsFornecedor", 84);
    Edt_MercIni = EditRelContagem(this, "Edt_MercIni", 13, true, 112);
    BtnMercIni = BotaoRelContagem(this, "BtnMercIni", 112);
    LblDsProduto = RotuloRelContagem(this, "LblDsProduto", 112);
    Edt_Grupo = EditRelContagem(this, "Edt_Grupo", 3, true, 140);
    BtnGrupo = BotaoRelContagem(this, "BtnGrupo", 140);
    LblDescGrupo = RotuloRelContagem(this, "LblDescGrupo", 140);
    // The position of each item is the index into `ordens` in MontaConsulta. An item added or
    // moved here needs the same change there, as well as in the loop below and in the upper bound
    // of the clamp.
    RgOrdem = new TRadioGroup(QStringLiteral("Ordem do relatório"),
                              {QStringLiteral("Código "), QStringLiteral("Descrição"), QStringLiteral("Fornecedor"),
                               QStringLiteral("Referência")},
                              this);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(16, 170, 460, 44);
    // The items start at 8, 118, 228 and 338, so the last one ends at 446, inside the box's 460.
    for (int i = 0; i < 4; ++i)
        RgOrdem->Item(i)->setGeometry(8 + i * 110, 18, 108, 20);
    RgOrdem->setItemIndex(0);
    for (QLineEdit* e : {Edt_FornecIni, Edt_MercIni, Edt_Grupo}) {
        // eventFilter tells these three fields apart by pointer, so a further filter field needs
        // its own branch there and in the clearing lambda below.
        e->installEventFilter(this);
        // An emptied field clears its description.
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
            // Only emptying clears the label. Changing one code into another keeps the old
            // description until the exit check replaces it. Blanks count as empty, as they do in
            // the exit checks.
            if (!t.trimmed().isEmpty())
                return;
            (e == Edt_FornecIni ? LblDsFornecedor : e == Edt_MercIni ? LblDsProduto : LblDescGrupo)->clear();
        });
    }
    connect(BtnfornecIni, &QToolButton::clicked, this, &TFrm_RelContagem::BtnfornecIniClick);
    connect(BtnMercIni, &QToolButton::clicked, this, &TFrm_RelContagem::BtnMercIniClick);
    connect(BtnGrupo, &QToolButton::clicked, this, &TFrm_RelContagem::BtnGrupoClick);
    connect(TFrame11->TBLISTAR, &TBotaoPainel::clicked, this, &TFrm_RelContagem::TFrame11TbListarClick);
    connect(TFrame11->TBFECHAR, &TBotaoPainel::clicked, this, &QDialog::close);
    // However the window closes, the lookups' shared queries close with it.
    connect(this, &QDialog::finished, this, [] {
        for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos})
            if (q)
                q->close();
    });
    // Comes after the query has been created, because the detail band is bound to it. It also sets
    // the two label pointers that the listing writes through.
    MontaRelatorio();
}

TFrm_RelContagem::~TFrm_RelContagem()
{
    // The test keeps the end of one window from wiping the pointer when it already refers to
    // another.
    if (Frm_RelContagem == this)
        Frm_RelContagem = nullptr;
}


// Handles two ways of leaving a filter field. Enter runs the field's check at once and moves on
// only if it passes; an empty field passes. Any other loss of focus runs the same check from the
// event loop. Both rely on the exit functions to show the message and bring the focus back.
bool TFrm_RelContagem::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter moves on only past a code that exists.
            const bool valido = edit == Edt_FornecIni ? Edt_FornecIniExit()
                                : edit == Edt_MercIni  ? Edt_MercIniExit()
                                                       : Edt_GrupoExit();
            if (valido)
                focusNextChild();
            // Enter is consumed whether the code was valid or not; passed on, it would reach
            // QDialog, which can press a default button on that key.
            return true;
        }
    }
    if (edit && event->type() == QEvent::FocusOut && isVisible()) {
        // The check may open a message and call setFocus, which must not happen in the middle of a
        // focus change, so the call is queued. By the time it runs the field may be gone, hence
        // the QPointer, or the window hidden, or the focus back in the field; in each case nothing
        // is checked.
        const QPointer<QLineEdit> deixado(edit);
        // After the focus has moved, as leaving a field does.
        QMetaObject::invokeMethod(this, [this, deixado] {
            if (!deixado || !isVisible() || deixado->hasFocus())
                return;
            if (deixado == Edt_FornecIni)
                Edt_FornecIniExit();
            else if (deixado == Edt_MercIni)
                Edt_MercIniExit();
            else if (deixado == Edt_Grupo)
                Edt_GrupoExit();
        }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

// Returns false only when a code was typed and no row was found; the focus then goes back to the
// field. An empty field is accepted and means no filter. On success the label gets the supplier's
// name, which LinhaParametros later prints.
bool TFrm_RelContagem::Edt_FornecIniExit()
{
    const QString codigo = Edt_FornecIni->text().trimmed();
    if (codigo.isEmpty())
        return true;
    // The number is compared, not the text, so 007 finds supplier 7. MontaConsulta converts the
    // code in the same way.
    const auto nome = LeCodigoRelContagem(QStringLiteral("select FANTASIAFORNEC from FORNEC where CDFRN = :CDFRN"),
                                          QStringLiteral("CDFRN"), codigo.toLongLong());
    if (!nome) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O fornecedor não foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_FornecIni->setFocus();
        return false;
    }
    LblDsFornecedor->setText(*nome);
    return true;
}

// Follows the contract of Edt_FornecIniExit, but only products with STATUS 'A' count, so an
// inactive product gets the same message as an unknown one. MontaConsulta has the same condition
// and would list nothing for it.
bool TFrm_RelContagem::Edt_MercIniExit()
{
    const QString codigo = Edt_MercIni->text().trimmed();
    if (codigo.isEmpty())
        return true;
    const auto descricao = LeCodigoRelContagem(
        QStringLiteral("select DESCRMERC from MERCAD where CDMRC = :CDMRC and STATUS = 'A'"), QStringLiteral("CDMRC"), codigo);
    if (!descricao) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O produto não foi cadastrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_MercIni->setFocus();
        return false;
    }
    LblDsProduto->setText(*descricao);
    return true;
}

// Same contract again, without the beep. Trimming serves only to decide whether the field is
// empty; MontaConsulta also filters by the untrimmed text. The two must agree, or the sheet could
// be filtered by a code other than the one checked here.
bool TFrm_RelContagem::Edt_GrupoExit()
{
    // The group code is compared as typed (codes may carry blanks).
    const QString codigo = Edt_Grupo->text();
    if (codigo.trimmed().isEmpty())
        return true;
    const auto descricao = LeCodigoRelContagem(QStringLiteral("select DESCRGRUPO from GRUPO where CDGRUPO = :CDGRUPO"),
                                               QStringLiteral("CDGRUPO"), codigo);
    if (!descricao) {
        AvisoUsuario(QStringLiteral("O código do grupo não foi encontrado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Grupo->setFocus();
        return false;
    }
    LblDescGrupo->setText(*descricao);
    return true;
}

void TFrm_RelContagem::BtnfornecIniClick()
{
    // Takes the supplier search already prepared for documents and replaces only its order and its
    // title.
    BuscaTelaCampo busca = BuscaFornecedoresDocumento(SelecaoFornec::Fornecedores, ColunasBuscaFornec::Documentos);
    busca.ordem = QStringLiteral(" order by CDFRN");
    busca.titulo = QStringLiteral("Fornecedor");
    // A missing supplier is registered from here through the supplier editor.
    protegido([&] {
        AbreBuscaFornecedores(busca, Edt_FornecIni, LblDsFornecedor, SelecaoFornec::Fornecedores,
                              QStringLiteral("Inclusão de Fornecedores"), false);
    });
}

void TFrm_RelContagem::BtnMercIniClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Produtos;
    // The STATUS condition appears here and again in `condicao`, and both must match the one in
    // Edt_MercIniExit; otherwise a product picked from the list could be refused when the field is
    // left.
    busca.sql = QStringLiteral("select * from MERCAD where STATUS = 'A'");
    busca.tabela = QStringLiteral("MERCAD");
    busca.condicao = QStringLiteral(" where STATUS = 'A'");
    busca.ordem = QStringLiteral(" order by CDMRC");
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                     {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 800}};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("DESCRMERC");
    busca.titulo = QStringLiteral("Produtos");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
    protegido([&] { AbreBusca(busca, Edt_MercIni, LblDsProduto); });
}

void TFrm_RelContagem::BtnGrupoClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Grupos;
    // No `condicao` is set, in line with Edt_GrupoExit, which accepts any row of GRUPO.
    busca.sql = QStringLiteral("select * from GRUPO");
    busca.tabela = QStringLiteral("GRUPO");
    busca.ordem = QStringLiteral(" order by CDGRUPO");
    busca.colunas = {{QStringLiteral("CDGRUPO"), QStringLiteral("Código")},
                     {QStringLiteral("DESCRGRUPO"), QStringLiteral("Descrição"), 500}};
    busca.chave = QStringLiteral("CDGRUPO");
    busca.descricao = QStringLiteral("DESCRGRUPO");
    busca.titulo = QStringLiteral("Grupos");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em Grupos");
    protegido([&] { AbreBusca(busca, Edt_Grupo, LblDescGrupo); });
}

// Rebuilds the SQL from the filters as they stand and binds the parameters, but leaves the query
// closed for the caller to open. It does not check the codes, so the exit checks have to run
// first.
void TFrm_RelContagem::MontaConsulta(const QString& loja)
{
    Query& q = *IBQryContagemEstoque;
    // An earlier listing in the same window may have left the query open, and its SQL is about to
    // change.
    q.close();
    // The inner join gives a product one line for each of its MERLOJ rows at this store, and none
    // if it has no row there. The left join keeps products whose supplier is not in FORNEC; their
    // supplier name is null.
    QString sql = QStringLiteral(
        "select MERCAD.CDMRC, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDFRN, MERCAD.CDMRCFRN, MERLOJ.LOJA "
        "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN "
        "where MERCAD.STATUS = 'A' and MERCAD.TIPOPRODUTO = 'P' and MERLOJ.LOJA = :CdLoja");
    const QString fornecedor = Edt_FornecIni->text().trimmed();
    const QString produto = Edt_MercIni->text().trimmed();
    const QString grupo = Edt_Grupo->text();
    // Each condition is added under the same test that binds its parameter further down. The two
    // sets of tests have to stay matched, so that every parameter in the SQL gets a value and no
    // other is set.
    if (!fornecedor.isEmpty())
        sql += QStringLiteral(" and MERCAD.CDFRN = :CdFrn");
    if (!produto.isEmpty())
        sql += QStringLiteral(" and MERCAD.CDMRC = :CdMrc");
    if (!grupo.trimmed().isEmpty())
        sql += QStringLiteral(" and MERCAD.CDGRUPO = :CdGrupo1");
    // In the order of RgOrdem's items. LOJA is fixed by the filter, so the column after it does
    // the sorting: index 2 orders by supplier name and, within a supplier, by description.
    static const char* const ordens[] = {
        "MERLOJ.LOJA, MERLOJ.CDMRC", "MERLOJ.LOJA, MERCAD.DESCRMERC",
        "MERLOJ.LOJA, FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC", "MERLOJ.LOJA, MERCAD.CDMRCFRN, MERCAD.DESCRMERC"};
    // Keeps the index inside the four entries; -1, for no item chosen, would become 0 and sort by
    // product code.
    const int ordem = std::clamp(RgOrdem->ItemIndex(), 0, 3);
    sql += QStringLiteral(" order by ") + QLatin1String(ordens[ordem]);
    q.setSql(sql);
    q.setParam(QStringLiteral("CdLoja"), loja);
    if (!fornecedor.isEmpty())
        q.setParam(QStringLiteral("CdFrn"), fornecedor.toLongLong());
    if (!produto.isEmpty())
        q.setParam(QStringLiteral("CdMrc"), produto);
    if (!grupo.trimmed().isEmpty())
        q.setParam(QStringLiteral("CdGrupo1"), grupo);
}

// Each part starts with its own full stop, even the first: with product 123 and group AB the line
// reads "Filtro: . Produto=123. Grupo= AB". The supplier appears by the name in its label, so
// Edt_FornecIniExit must have filled that before this runs.
QString TFrm_RelContagem::LinhaParametros() const
{
    QString linha = QStringLiteral("Filtro: ");
    if (!Edt_FornecIni->text().trimmed().isEmpty())
        linha += QStringLiteral(". Fornecedor =") + LblDsFornecedor->text();
    if (!Edt_MercIni->text().trimmed().isEmpty())
        linha += QStringLiteral(". Produto=") + Edt_MercIni->text().trimmed();
    if (!Edt_Grupo->text().trimmed().isEmpty())
        linha += QStringLiteral(". Grupo= ") + Edt_Grupo->text();
    return linha;
}

// Fixes the layout only; no data is read here. The company and parameter labels are created empty
// and kept by pointer, so that each listing can fill them before the preview.
void TFrm_RelContagem::MontaRelatorio()
{
    QuickRep1.documentTitle = QStringLiteral("Contagem de Estoque");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Portrait;
    QuickRep1.units = report::Units::Millimetres;
    // Letter paper is 215.9 mm wide, so these margins leave 195.9 mm for the columns.
    QuickRep1.margins = {10, 10, 10, 10};

    report::Band& cab = QuickRep1.columnHeader(44);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 1);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Contagem de Estoque"), 0, 8).fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Data "), 0, 16).bold().fontSize(12);
    cab.addSystemData(report::SysKind::Date, 14, 16).bold().fontSize(12);
    cab.addLabel(QStringLiteral("Hora"), 0, 22).bold().fontSize(12);
    cab.addSystemData(report::SysKind::Time, 14, 22).bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 160, 16).bold().fontSize(12);
    cab.addSystemData(report::SysKind::PageNumber, 182, 16).bold().fontSize(12);
    QrLblParametros = &cab.addLabel(QString(), 0, 28);
    QrLblParametros->fullWidth().alignCenter().bold().fontSize(11);
    cab.addHLine(0, 34);
    // These positions repeat those of the detail fields below, so a column has to be moved in both
    // places. The field widths keep neighbours apart: the code starts at 0.3 and is 31 wide,
    // ending at 31.3, just before the description at 32.3.
    const std::pair<const char*, double> titulos[] = {
        {"Código", 0.3}, {"Descrição", 32.3}, {"Referência", 114.3}, {"Fornecedor", 150.3}, {"Qtde.", 178.1}};
    for (const auto& [titulo, x] : titulos)
        cab.addLabel(QString::fromUtf8(titulo), x, 35).bold().fontSize(14);
    cab.addHLine(0, 42);

    report::Band& linha = QuickRep1.detail(*IBQryContagemEstoque, 5.3);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 0.3, 0, 31).fontSize(9);
    linha.addField(QStringLiteral("DESCRMERC"), 32.3, 0, 80.4).fontSize(9);
    linha.addField(QStringLiteral("CDMRCFRN"), 114.3, 0, 35).fontSize(9);
    linha.addField(QStringLiteral("FANTASIAFORNEC"), 150.3, 0, 27).fontSize(9);
    // A fixed label under the Qtde. heading, the same on every line. The query does not select the
    // stored balance either, so the sheet shows no figure that could influence the count.
    linha.addLabel(QStringLiteral("[                  ]"), 178.1, 0).fontSize(9);

    report::Band& sumario = QuickRep1.summary(9);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 1).bold().fontSize(14);
    // Given as a function because the query has not been opened while the layout is built; the
    // count is read when the report asks for it.
    sumario.addExpression([this] { return QString::number(IBQryContagemEstoque->recordCount()); }, 80, 1).bold().fontSize(14);
}

void TFrm_RelContagem::TFrame11TbListarClick()
{
    // A code typed but not registered keeps the sheet from printing.
    if (!Edt_FornecIniExit() || !Edt_MercIniExit() || !Edt_GrupoExit())
        return;
    // Without a main window the heading is blank and the store code passed below is empty.
    QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    // Starts false and is set by the last statement of the block, so if control comes back without
    // reaching it, the preview is not opened.
    bool temLinhas = false;
    protegido([&] {
        MontaConsulta(Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
        IBQryContagemEstoque->open();
        temLinhas = !IBQryContagemEstoque->eof();
    });
    if (!temLinhas) {
        AvisoUsuario(QStringLiteral("Não foram encontrados registros."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    QrLblParametros->setText(LinhaParametros());
    // The query is still open from the test above, and the detail band reads that same object. It
    // must not be closed before the preview.
    protegido([&] { QuickRep1.preview(this); });
}

// Creates the window without a parent and leaves its deletion to WA_DeleteOnClose. The global is
// set before the modal call, so code that runs while the window is open can reach it. `caption`
// goes only to the title bar; the heading inside the panel is fixed.
void AbreRelContagem(const QString& caption)
{
    auto* janela = new TFrm_RelContagem;
    Frm_RelContagem = janela;
    janela->setWindowTitle(caption);
    janela->TFrame11->Label1->setText(QStringLiteral("Relatório contagem de estoque  "));
    ui::modal(janela);
}
