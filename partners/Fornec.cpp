/*
 * Shows the fornec table as one list window that serves three kinds of rows: suppliers, carriers
 * and other creditors. The menu entry writes the kind into the main window's TipoFornecedor and
 * then opens the list; titles, SQL and the edit form's captions read it from there each time they
 * need it. The kind condition is joined with the status chosen in RgSituacao to fill Qr_Lista, the
 * query shared by the grid, the navigator, the edit form and the report. Closing the window also
 * closes the data module's lookup tables.
 */
#include "partners/Fornec.h"

#include "core/UnitTelaCampo.h"
#include "db/DataSetModel.h"
#include "core/AbreLista.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"

#include <QCloseEvent>
#include <QRadioButton>
#include <QTableView>

TFrm_Fornec* Frm_Fornec = nullptr;

namespace {

// The status condition of the list, by item of RgSituacao ("Todos" keeps every row).
const char* const kSituacaoFornec[] = {"status='A'", "status='I'", "status <>'Z'"};

// The comparison is exact, so the text must be spelled as the menu registration at the end writes
// it. Without a main window neither this test nor the next one holds, and the list falls to the
// third kind.
bool TransportadoresFornec()
{
    return Frm_principal && Frm_principal->TipoFornecedor == QLatin1String("Transportadores");
}

bool FornecedoresFornec()
{
    return Frm_principal && Frm_principal->TipoFornecedor == QLatin1String("Fornecedores");
}

// A stored number of that many digits in its mask; anything else as stored.
QString MascaraListaFornec(const QVariant& valor, int digitos)
{
    const QString d = valor.toString().trimmed();
    // The text is masked only if it has the right length and filtering takes nothing out of it.
    // With 11 digits, "12345678901" is formatted, while "1234567890X" loses its X in SoDigitos, no
    // longer matches and is shown as stored.
    if (d.size() != digitos || (digitos == 14 ? CaracteresCnpj(d) : SoDigitos(d)) != d)
        return d;
    return digitos == 14 ? FormataCnpj(d) : FormataCpf(d);
}

} // namespace

// The data module must exist before this window is built, since its Qr_Fornec is dereferenced for
// the base class.
TFrm_Fornec::TFrm_Fornec(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Fornec, parent)
{
    setObjectName(QStringLiteral("Frm_Fornec"));
    Tabela = QStringLiteral("fornec");
    CampoChave = QStringLiteral("CDFRN");
    CampoDescricao = QStringLiteral("RAZAO");
    TituloBarra = FornecedoresFornec()     ? QStringLiteral("Fornecedores ")
                  : TransportadoresFornec() ? QStringLiteral("Transportadores")
                                            : QStringLiteral("Outros fornecedores ");
    // Filters by kind alone: RgSituacao is created further down, so CondicaoSituacao cannot be
    // called yet. The status comes in with the first showing.
    SqlLista = QStringLiteral("Select * from Fornec where ") + CondicaoTipo() + QStringLiteral(" order by cdfrn ");
    GridTop = 118;
    GridAltura = 465;
    // STATUS has to stay the first column, because CorTextoLinha reads the status from column 0.
    // The CGC and CPF entries carry a function that masks the value for display.
    Colunas = {{QStringLiteral("STATUS"), QStringLiteral("Status")},
               {QStringLiteral("INDIEDEST"), QStringLiteral("Tipo Inscr. Estadual")},
               {QStringLiteral("CDFRN"), QStringLiteral("Código")},
               {QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Nome Fantasia")},
               {QStringLiteral("RAZAO"), QStringLiteral("Razão Social")},
               {QStringLiteral("CDUF"), QStringLiteral("Estado")},
               {QStringLiteral("CGC"), QStringLiteral("C.N.P.J."), 0, [](const QVariant& v) { return MascaraListaFornec(v, 14); }},
               {QStringLiteral("INSCEST"), QStringLiteral("Inscrição estadual")},
               {QStringLiteral("EMAIL"), QStringLiteral("E-Mail")},
               {QStringLiteral("SITE"), QStringLiteral("Site")},
               {QStringLiteral("ULTCMP"), QStringLiteral("Data da última compra")},
               {QStringLiteral("CPF"), QStringLiteral("CPF"), 0, [](const QVariant& v) { return MascaraListaFornec(v, 11); }}};
    // What keeps a party: its purchase orders, purchases and payables, the products it supplies
    // and the clients whose carrier it is.
    VerificacoesUso = {
        {QStringLiteral("CabPedForn"), QStringLiteral("CdFrn=:CdFrn"),
         QStringLiteral("Existem pedidos de compra com este fornecedor. A exclusão não será realizada.")},
        {QStringLiteral("CabCompras"), QStringLiteral("CdFrn=:CdFrn"),
         QStringLiteral("Existem compras com este fornecedor. A exclusão não será realizada.")},
        {QStringLiteral("ContasAPagar"), QStringLiteral("CdFrn=:CdFrn"),
         QStringLiteral("Existem contas a pagar com este fornecedor. A exclusão não será realizada.")},
        {QStringLiteral("Mercad"), QStringLiteral("CdFrn=:CdFrn"),
         QStringLiteral("Existem produtos com este fornecedor. A exclusão não será realizada.")},
        {QStringLiteral("Clientes"), QStringLiteral("CdFrn=:CdFrn or CdFrn1=:CdFrn or CdFrn2=:CdFrn"),
         QStringLiteral("Existem clientes com este transportador. A exclusão não será realizada.")},
    };
    // The kind is settled here, at construction, for the report title, as it is for the bar title
    // above.
    TituloRelatorio = FornecedoresFornec()     ? QStringLiteral("Relatório de Fornecedores")
                      : TransportadoresFornec() ? QStringLiteral("Relatório de Transportadores")
                                                : QStringLiteral("Relatório de Outros fornecedores");
    TextoAjuda = FornecedoresFornec()
                     ? QStringLiteral("Esta tela é para o cadastro de fornecedores. Eles vão ser utilizados nos pedidos de compra, "
                                      "nas compras e no contas a pagar. É necessário incluí-los, senão os pedidos de compras, "
                                      "as compras e o contas a pagar não poderão ser efetuados.")
                     : QStringLiteral("Esta tela é para o cadastro de outros fornecedores. Exemplo:  Light, Cedae e etc. para "
                                      "serem usados para pagamento de contas fixas.");

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro no cadastro de fornecedores/credores."));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro no cadastro de fornecedores/credores."));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro no cadastro de fornecedores/credores."));
    TFrameBase1->Tblistar->setToolTip(
        QStringLiteral("Visualizar os registros do fornecedor/credor na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair do cadastro de fornecedores/credores."));

    RgSituacao = CriaSelecaoSituacao(this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    // Connected to clicked and not to toggled, which would fire for the button being released as
    // well as the one being pressed and load the list twice for one choice.
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });
    dbnvgr1 = CriaNavegador(this, "dbnvgr1", {}, [this] { return Qr_Lista; });
}

TFrm_Fornec::~TFrm_Fornec()
{
    // Clears the global only while it still points to this window, so that destroying an old
    // window does not lose a newer one.
    if (Frm_Fornec == this)
        Frm_Fornec = nullptr;
}

// The fallback is 'C': it covers "Outros Fornecedores", any other text and the lack of a main
// window.
QString TFrm_Fornec::CondicaoTipo()
{
    if (FornecedoresFornec())
        return QStringLiteral("Tipo='F'");
    if (TransportadoresFornec())
        return QStringLiteral("Tipo='T'");
    return QStringLiteral("Tipo='C'");
}

QString TFrm_Fornec::CondicaoSituacao() const
{
    // The bound keeps the index inside the three conditions; with no item chosen, -1 becomes 0 and
    // the active rows are listed.
    return QString::fromLatin1(kSituacaoFornec[qBound(0, RgSituacao->ItemIndex(), 2)]);
}

void TFrm_Fornec::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // Below the bar: the group's title drawn on the bar's colour would stand half under its edge.
    RgSituacao->setGeometry(1, 76, 400, 40);
    // Starts at 410, just right of the status group, which ends at 401.
    dbnvgr1->setGeometry(410, 84, 120, 26);
    // Only the first showing loads the list; a later one keeps the rows and the position the clerk
    // had.
    if (!carregada_) {
        carregada_ = true;
        RgSituacaoClick();
    }
}

void TFrm_Fornec::RgSituacaoClick()
{
    // For active suppliers the condition reads status='A' and Tipo='F', ordered by code.
    const QString sql = QStringLiteral("Select * from fornec where ") + CondicaoSituacao() + QStringLiteral(" \n and ")
                        + CondicaoTipo() + QStringLiteral("\n order by cdfrn ");
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(sql);
        Qr_Lista->open();
        Qr_Lista->first();
    });
}

// The search's own where clause: with suppliers and the first item it is "where Tipo='F' and
// status='A' ". The third item adds no status condition.
QString TFrm_Fornec::CondicaoDaPesquisa() const
{
    QString condicao = QStringLiteral("where ") + CondicaoTipo();
    if (RgSituacao->ItemIndex() == 0 || RgSituacao->ItemIndex() == 1)
        condicao += QStringLiteral(" and ") + CondicaoSituacao() + QLatin1Char(' ');
    return condicao;
}

// `campo` is joined into the SQL as text, for the order here and in the main window, so it must be
// the name of a column of fornec.
void TFrm_Fornec::PreparaPesquisa(const QString& campo)
{
    // Leaves the main window the same table, condition and order as the list reopened below, so
    // the two describe the same rows.
    if (Frm_principal) {
        Frm_principal->TabelaPesquisa = Tabela;
        Frm_principal->CamposPesquisa.clear();
        Frm_principal->CondicaoPesquisa = CondicaoDaPesquisa();
        Frm_principal->OrdemPesquisa = QStringLiteral(" Order by ") + campo;
    }
    Qr_Lista->close();
    Qr_Lista->setSql(QStringLiteral("Select * from FORNEC ") + CondicaoDaPesquisa() + QStringLiteral(" order by ") + campo);
    Qr_Lista->open();
    Qr_Lista->first();
}

// Inactive rows are red and active ones navy; any other status returns an invalid colour, meaning
// no colour of its own.
QColor TFrm_Fornec::CorTextoLinha(int linha) const
{
    const QString status = Modelo->index(linha, 0).data(Qt::EditRole).toString();
    if (status == QLatin1String("I"))
        return Qt::red;
    if (status == QLatin1String("A"))
        return QColor(0, 0, 128);
    return {};
}

void TFrm_Fornec::TFrameBase1TbIncluirClick()
{
    Frm_DetalhesFornec = new TFrm_DetalhesFornec;
    Frm_DetalhesFornec->setWindowTitle(FornecedoresFornec()     ? QStringLiteral("Inclusão de fornecedor")
                                       : TransportadoresFornec() ? QStringLiteral("Inclusão de transportador")
                                                                 : QStringLiteral("Inclusão de outros fornecedores"));
    // Prepared before the modal call, which does not return until the clerk is done with the form.
    Frm_DetalhesFornec->PreparaInclusao();
    ui::modal(Frm_DetalhesFornec);
}

void TFrm_Fornec::TFrameBase1TbAlterarClick()
{
    // The form is filled from the current row, so an empty list has nothing to alter.
    if (ListaVazia())
        return;
    auto* e = Frm_DetalhesFornec = new TFrm_DetalhesFornec;
    bool preenchido = false;
    try {
        e->PreencheDaLista(*Qr_Lista);
        // Reached only when the whole fill went through without an exception.
        preenchido = true;
    }
    catch (const std::exception& erro) {
        TrataErro(erro);
    }
    // A form filled halfway is destroyed unshown, so its missing fields can never be saved over
    // the row.
    if (!preenchido) {
        delete e;
        return;
    }
    e->setWindowTitle(TransportadoresFornec() ? QStringLiteral("Alteração de transportador")
                                              : QStringLiteral("Alteração de Fornecedor"));
    ui::modal(e);
}

// Takes the code and the name from the list's current row, so it must run while the row to be
// deleted is still the current one.
RegistroAuditoria TFrm_Fornec::AuditoriaExclusao()
{
    return AuditoriaExclusaoFornecedor(Qr_Lista->fieldByName(QStringLiteral("CDFRN")).asString(),
                                       Qr_Lista->fieldByName(QStringLiteral("RAZAO")).asString());
}

void TFrm_Fornec::MontaRelatorio()
{
    report::Band& cab = CabecalhoRelatorio();
    // The x positions match those of the detail fields below: "Razão Social" at 50 stands over
    // RAZAO at 50. Moving one means moving the other.
    const struct {
        const char* titulo;
        double x;
        double y;
    } titulos[] = {{"Código", 0, 76},  {"Razão Social", 50, 76}, {"Telefone", 360, 76}, {"Contato", 470, 76},
                   {"Endereço", 0, 86}, {"Bairro", 300, 86},      {"Cidade", 430, 86},   {"Estado", 590, 86},
                   {"E-Mail", 624, 76}, {"Site", 624, 86}};
    for (const auto& t : titulos)
        cab.addLabel(QString::fromUtf8(t.titulo), t.x, t.y).bold().fontSize(7);

    // Each row takes two print lines in a band 30 high, at 0 and at 14, mirroring the two title
    // lines at 76 and 86.
    report::Band& linha = QuickRep1.detail(*Qr_Lista, 30);
    linha.name = QStringLiteral("Detalhe");
    auto campo = [this](const char* nome) { return Qr_Lista->fieldByName(QString::fromLatin1(nome)).asString(); };
    // Finds a name by the code in the current row. A blank code gives an empty name without a
    // lookup, and a failed lookup leaves it empty too.
    auto nomeDe = [this](const char* descricao, const char* chave, const char* tabela, const char* coluna) {
        QString nome;
        const QString valor = Qr_Lista->fieldByName(QString::fromLatin1(coluna)).asString();
        if (DmQuiroval && !valor.trimmed().isEmpty())
            protegido([&] {
                nome = BuscaCampoNumerico(QString::fromLatin1(descricao), QString::fromLatin1(chave), QString::fromLatin1(tabela),
                                          DmQuiroval->DbQuiroval, valor);
            });
        return nome;
    };
    linha.addField(QStringLiteral("CDFRN"), 0, 0, 46);
    linha.addField(QStringLiteral("RAZAO"), 50, 0, 306);
    linha.addField(QStringLiteral("TELEFONE"), 360, 0, 106);
    linha.addField(QStringLiteral("CONTATO"), 470, 0, 146);
    linha.addField(QStringLiteral("EMAIL"), 624, 0, 94);
    // The helper is captured by copy, since this method's locals are gone when the expression runs
    // later. "RUA", "A", "10" and an empty complement print as "RUA A 10".
    linha.addExpression([campo] {
        QStringList partes;
        for (const char* c : {"LOGRADOURO", "ENDERECO", "NUMERO", "COMPLEMENTO"})
            partes << campo(c).trimmed();
        return partes.join(QLatin1Char(' ')).trimmed();
    }, 0, 14, 296);
    linha.addExpression([nomeDe] { return nomeDe("Bairro", "CodBai", "Bairro", "CDBAI"); }, 300, 14, 126);
    linha.addExpression([nomeDe] { return nomeDe("Cidade", "CodCid", "Cidade", "CDCID"); }, 430, 14, 156);
    // The state prints as its stored code, so unlike the district and the city it costs no lookup.
    linha.addField(QStringLiteral("CDUF"), 590, 14, 26);
    linha.addField(QStringLiteral("SITE"), 624, 14, 94);

    SumarioRelatorio();
}

// Called from both closeEvent and done, so one closing may run it twice. The data module may
// already be gone, hence the test first.
void TFrm_Fornec::FormCloseFornec()
{
    if (!DmQuiroval)
        return;
    protegido([&] {
        for (Query* q : {DmQuiroval->Qr_Bairro, DmQuiroval->Qr_Cidade, DmQuiroval->Qr_Estado, DmQuiroval->Qr_PlanoDeContas})
            if (q)
                q->close();
    });
}

void TFrm_Fornec::closeEvent(QCloseEvent* event)
{
    // Before the base class, which carries out the closing itself.
    FormCloseFornec();
    TListaCadastro::closeEvent(event);
}

// Covers the exits that end the dialog with a result instead of starting from a close event.
void TFrm_Fornec::done(int resultado)
{
    FormCloseFornec();
    TListaCadastro::done(resultado);
}

namespace {

void AbreListaFornec(TFrm_principal& p, const char* tipo, const char* titulo)
{
    // Must be set before AbreLista: the window's constructor reads it for its titles and its first
    // SQL.
    p.TipoFornecedor = QString::fromLatin1(tipo);
    p.ContextoMenu = QStringLiteral("Tabelas");
    AbreLista(Frm_Fornec, QString::fromUtf8(titulo));
}

} // namespace

// Ties three menu entries to the one window. The entries only store functions here; the kind is
// set and the list opened when one of them runs.
void RegistraJanelasFornecedores()
{
    RegistraEntradaMenu(QStringLiteral("FornecedoresProdutos"), [](TFrm_principal& p) {
        AbreListaFornec(p, "Fornecedores", "Cadastro de fornecedores");
    });
    RegistraEntradaMenu(QStringLiteral("OutrosFornecedores"), [](TFrm_principal& p) {
        AbreListaFornec(p, "Outros Fornecedores", "Cadastro de outros fornecedores");
    });
    RegistraEntradaMenu(QStringLiteral("Transportadoras"), [](TFrm_principal& p) {
        AbreListaFornec(p, "Transportadores", "Cadastro de transportadores");
    });
}
