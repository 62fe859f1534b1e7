/*
 * Builds the staff dialog over the COMIS table, the consultation of one person's sales and the
 * lookup of representatives. The dialog extends TDetalhesPessoa: the constructor adds its edits to
 * the two pages, PreencheDe fills them from a row and Valores gathers them again for the save,
 * each after the base has done its share. The manager box has its own label, filled by
 * DescricoesF2 or by the lookup that BuscaRepresentantes describes. Other forms reach the same
 * lookup through AbreBuscaRepresentantes, which adds an editor for new rows.
 */
#include "registers/DetalhesFun.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "platform/Links.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_DetalhesFun* Frm_DetalhesFun = nullptr;
TFrm_ConsultaVendasComis* Frm_ConsultaVendasComis = nullptr;

TFrm_DetalhesFun::TFrm_DetalhesFun(QWidget* parent) : TDetalhesPessoa(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesFun"));
    // The base works on the table and columns named here, so they are set before any field is
    // created.
    Tabela = QStringLiteral("COMIS");
    ColunaCodigo = QStringLiteral("CDCOM");
    ColunaNome = QStringLiteral("NOMECOMIS");
    MensagemArea = QStringLiteral("Marque a área do funcionário.");
    MensagemCodigoVazio = QStringLiteral("O código do representante não pode ser deixado em branco.");
    MensagemCodigoNaExclusiva = QStringLiteral("O código do representante já foi cadastrado.");

    QWidget* p = TabSheet1;
    Edt_Radio = Campo(p, QStringLiteral("Rádio"), QStringLiteral("Edt_Radio"), 262, 50, 120, 15);
    Edt_comissaoGerente = Campo(p, QStringLiteral("Comissão % <Gerente>"), QStringLiteral("Edt_comissaoGerente"), 390, 50, 150, 12);
    Edt_comissaoGerente->setText(QStringLiteral("0,00"));
    FiltroNumerico(Edt_comissaoGerente);
    // Registered with its column in Valores_, the list of the base, which is why PreencheDe and
    // Valores below do not mention COMISSAOGERENTE.
    Valores_.prepend({Edt_comissaoGerente, QStringLiteral("COMISSAOGERENTE")});
    Edt_Email = Campo(p, QStringLiteral("Email"), QStringLiteral("Edt_Email"), 8, 92, 300, 40, false);
    ForcaMinusculas(Edt_Email);
    btn1 = new QPushButton(QStringLiteral("@"), p);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setToolTip(QStringLiteral("Enviar email"));
    btn1->setGeometry(312, 108, 24, 22);
    // Without this Qt could make the button the dialog's default, and Enter in an edit would press
    // it.
    btn1->setAutoDefault(false);
    // A click leaves the focus in the edit, so pressing the button does not count as leaving a
    // field.
    btn1->setFocusPolicy(Qt::NoFocus);
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    Edt_CdGer = Campo(p, QStringLiteral("Gerente"), QStringLiteral("Edt_CdGer"), 350, 92, 50, 3);
    BtnComis = new QPushButton(QStringLiteral("..."), p);
    BtnComis->setObjectName(QStringLiteral("BtnComis"));
    BtnComis->setGeometry(404, 108, 24, 22);
    BtnComis->setAutoDefault(false);
    BtnComis->setFocusPolicy(Qt::NoFocus);
    connect(BtnComis, &QPushButton::clicked, this, [this] { BtnComisClick(); });
    lblgerente = new QLabel(p);
    lblgerente->setObjectName(QStringLiteral("lblgerente"));
    lblgerente->setGeometry(432, 110, 200, 18);
    RgGerente = new TRadioGroup(QStringLiteral("Gerente"), {QStringLiteral("Sim"), QStringLiteral("Nao")}, p);
    RgGerente->setObjectName(QStringLiteral("RgGerente"));
    RgGerente->setGeometry(570, 260, 60, 60);
    // Index 0 is "Sim" and 1 is "Nao", so a new person starts as no manager. PreencheDe and
    // Valores depend on this order.
    RgGerente->setItemIndex(1);

    QWidget* s = TabSheet2;
    Edt_Rg = Campo(s, QStringLiteral("RG"), QStringLiteral("Edt_Rg"), 8, 134, 120, 15, false);
    Edt_Carteira = Campo(s, QStringLiteral("Carteira de trabalho"), QStringLiteral("Edt_Carteira"), 140, 134, 80, 8, false);
    Edt_Serie = Campo(s, QStringLiteral("Série"), QStringLiteral("Edt_Serie"), 300, 134, 60, 6, false);
    // The date edits are given their column and error text on creation, and like the manager's
    // commission they are not named in PreencheDe or Valores here.
    Dt_Admissao = CampoDataEdit(s, QStringLiteral("Admissão"), QStringLiteral("Dt_Admissao"), 380, 134, QStringLiteral("ADMISSAO"),
                                QStringLiteral("Data de admissao incorreta."));
    Edt_Habilitacao = Campo(s, QStringLiteral("Habilitação"), QStringLiteral("Edt_Habilitacao"), 8, 176, 120, 15, false);
    Dt_Validade = CampoDataEdit(s, QStringLiteral("Validade"), QStringLiteral("Dt_Validade"), 140, 176, QStringLiteral("VALIDADE"),
                                QStringLiteral("Data de Validade incorreta."));
    Edt_Pis = Campo(s, QStringLiteral("PIS"), QStringLiteral("Edt_Pis"), 250, 176, 120, 15, false);
    Edt_Aniver = CampoDataEdit(s, QStringLiteral("Data de aniversário"), QStringLiteral("Edt_Aniver"), 380, 176,
                               QStringLiteral("DT_ANIVERSARIO"), QStringLiteral("Data de aniversário incorreta."));

    // Tab order as the columns are listed.
    QWidget::setTabOrder(Edt_comissao, edt_Telef);
    // Each call places its second widget right after its first, so the chain must run in this
    // order. It stops at Edt_Cpf and resumes at Edt_Estado, keeping the base's order between the
    // two.
    QWidget::setTabOrder(edt_Telef, Edt_Celular);
    QWidget::setTabOrder(Edt_Celular, Edt_Radio);
    QWidget::setTabOrder(Edt_Radio, Edt_comissaoGerente);
    QWidget::setTabOrder(Edt_comissaoGerente, Edt_Cpf);
    QWidget::setTabOrder(Edt_Estado, Edt_Email);
    QWidget::setTabOrder(Edt_Email, Edt_CdGer);
    // Comes last, once the edits of both pages exist.
    PreparaEdits();
}

TFrm_DetalhesFun::~TFrm_DetalhesFun()
{
    if (Frm_DetalhesFun == this)
        Frm_DetalhesFun = nullptr;
}

bool TFrm_DetalhesFun::CampoDeDescricao(const QWidget* edit) const
{
    // Adds the manager box to the edits that the base already treats as having a description.
    return edit == Edt_CdGer || TDetalhesPessoa::CampoDeDescricao(edit);
}

bool TFrm_DetalhesFun::DescricoesF2()
{
    // The base's codes are strict: one that fails stops here, before the manager is looked at.
    if (!TDetalhesPessoa::DescricoesF2())
        return false;
    // An unknown manager leaves the label empty and does not stop the save.
    lblgerente->clear();
    const QString ger = Edt_CdGer->text().trimmed();
    if (ger.isEmpty() || !DmQuiroval)
        return true;
    try {
        Query q(DmQuiroval->DbQuiroval);
        // A new person is shown only an active manager's name. On an alteration the status is
        // ignored, so a manager who has since become inactive still appears by name.
        q.setSql(Inclusao() ? QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM and STATUS = 'A'")
                            : QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM"));
        q.setParam(QStringLiteral("CDCOM"), ger);
        q.open();
        if (!q.eof())
            lblgerente->setText(q.field(0).asString());
    }
    catch (const std::exception& e) {
        // A database error is reported but, like an unknown manager, does not block the save.
        TrataErro(e);
    }
    return true;
}

// The base fills the common fields first. The manager's name is not read here; only the code is,
// and DescricoesF2 finds the name.
void TFrm_DetalhesFun::PreencheDe(const Query& linha)
{
    TDetalhesPessoa::PreencheDe(linha);
    auto texto = [&](const char* c) { return linha.fieldByName(QString::fromLatin1(c)).asString(); };
    Edt_Radio->setText(texto("RADIO"));
    Edt_Email->setText(texto("EMAIL"));
    Edt_CdGer->setText(texto("CDGER"));
    Edt_Rg->setText(texto("RG"));
    Edt_Carteira->setText(texto("CARTEIRA"));
    Edt_Serie->setText(texto("SERIE"));
    Edt_Habilitacao->setText(texto("HABILITACAO"));
    Edt_Pis->setText(texto("PIS"));
    // Anything but "S", an empty field included, selects "Nao".
    RgGerente->setItemIndex(texto("GERENTE") == QLatin1String("S") ? 0 : 1);
}

QVariantMap TFrm_DetalhesFun::Valores(bool* valido)
{
    // The base gathers its own columns and reports through valido whether they hold. The ones
    // below are added in either case, so a caller must test valido before using the map.
    QVariantMap v = TDetalhesPessoa::Valores(valido);
    v.insert(QStringLiteral("RADIO"), Edt_Radio->text());
    // Lowered again on saving, so the stored address does not depend on how the text got into the
    // edit.
    v.insert(QStringLiteral("EMAIL"), Edt_Email->text().toLower());
    v.insert(QStringLiteral("CDGER"), Edt_CdGer->text());
    v.insert(QStringLiteral("RG"), Edt_Rg->text());
    v.insert(QStringLiteral("CARTEIRA"), Edt_Carteira->text());
    v.insert(QStringLiteral("SERIE"), Edt_Serie->text());
    v.insert(QStringLiteral("HABILITACAO"), Edt_Habilitacao->text());
    v.insert(QStringLiteral("PIS"), Edt_Pis->text());
    // Saves "S" only for the first button; no selection counts as "N", matching the way PreencheDe
    // reads it.
    v.insert(QStringLiteral("GERENTE"), RgGerente->ItemIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    return v;
}

void TFrm_DetalhesFun::BtnComisClick()
{
    // Without the data module BuscaRepresentantes would return a lookup with a null query.
    if (!DmQuiroval)
        return;
    BuscaTelaCampo b = BuscaRepresentantes(RepresentantesBusca::Gerentes);
    // The order is kept apart from the sql text, so clearing this field is enough to drop the sort
    // by CDCOM.
    b.ordem.clear();   // as the managers are stored
    AbreBusca(b, Edt_CdGer, lblgerente);
}

void TFrm_DetalhesFun::btn1Click()
{
    const QString email = Edt_Email->text().trimmed();
    if (email.isEmpty()) {
        AvisoUsuario(QStringLiteral("Por favor informe um e-mail válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // An address that fails ValidaEmail opens nothing here; only the blank one gets the message
    // above.
    if (ValidaEmail(email))
        AbreLink(LinkEmail(email));
}

void TFrm_DetalhesFun::BtnVendasClick()
{
    // Takes the code from the edit without its outer spaces, as the query compares it with
    // Cabvendas.cdcom.
    auto* c = new TFrm_ConsultaVendasComis(Edt_CdFunc->text().trimmed());
    if (!c->Abre()) {
        // A consultation that could not open was never shown, so it is deleted here, and its
        // destructor clears the global the constructor had set.
        delete c;
        return;
    }
    c->setWindowTitle(QStringLiteral("Venda de: ") + Edt_Nome->text());
    ui::modal(c);
}

// ------------------------------------------------------------------ the consultation

QString TFrm_ConsultaVendasComis::SqlAbertura()
{
    return QStringLiteral(
        " Select MercVendas.*,Mercad.DescrMerc, Mercad.CdUnd,Cabvendas.CdClie,Cabvendas.nBoleto,clientes.Fantasia,comis.nomecomis,Comis.cdcom "
        " from Mercvendas ,Mercad,Loja,CabVendas,Clientes,comis "
        " Where CabVendas.CdCom=Comis.CdCom and Mercvendas.Cdmrc=Mercad.CdMrc and Mercvendas.nBoleto=Cabvendas.nboleto and Loja.Cdloja=Cabvendas.cdloja and"
        " Cabvendas.Cdclie=Clientes.Cdclie and Cabvendas.cdcom=:cdcom");
}

TFrm_ConsultaVendasComis::TFrm_ConsultaVendasComis(const QString& cdcom, QWidget* parent)
    : TConsultaVendasPessoa(SqlAbertura(), QStringLiteral("cdcom"), cdcom, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaVendasComis"));
    // The window registers itself in the global, whoever creates it, so the latest one created is
    // the one found there.
    Frm_ConsultaVendasComis = this;
    TituloBarra = QStringLiteral("Produtos vendidos pelo(a) representante ");
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Local")},
               {QStringLiteral("NBOLETO"), QStringLiteral("Venda nº")},
               {QStringLiteral("NPEDIDO"), QStringLiteral("Pedido nº")},
               {QStringLiteral("CDMRC"), QStringLiteral("Código")},
               {QStringLiteral("COR"), QStringLiteral("Embalagem")},
               {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição")},
               {QStringLiteral("PRUNIT"), QStringLiteral("Preço unitário")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde")},
               {QStringLiteral("COMISSAOPRODVENDA"), QStringLiteral("Comissão")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Fantasia")}};
}

TFrm_ConsultaVendasComis::~TFrm_ConsultaVendasComis()
{
    // An older consultation closing after a newer one was created must leave the global alone.
    if (Frm_ConsultaVendasComis == this)
        Frm_ConsultaVendasComis = nullptr;
}

// ------------------------------------------------------------------ the representative lookup

BuscaTelaCampo BuscaRepresentantes(RepresentantesBusca quais, const QVariant& loja)
{
    BuscaTelaCampo b;
    b.consulta = DmQuiroval ? DmQuiroval->Qr_Func : nullptr;
    switch (quais) {
    case RepresentantesBusca::Todos: break;
    case RepresentantesBusca::Ativos: b.condicao = QStringLiteral("where STATUS = 'A'"); break;
    case RepresentantesBusca::Gerentes: b.condicao = QStringLiteral("where STATUS = 'A' and GERENTE = 'S'"); break;
    case RepresentantesBusca::DaLoja:
        b.condicao = QStringLiteral("where CDLOJA = :CDLOJA");
        b.parametros = {{QStringLiteral("CDLOJA"), loja}};
        break;
    }
    // Managers, for example, give "select * from COMIS where STATUS = 'A' and GERENTE = 'S'". The
    // condition is also kept in its own field, and the order is never part of this text.
    b.sql = b.condicao.isEmpty() ? QStringLiteral("select * from COMIS") : QStringLiteral("select * from COMIS ") + b.condicao;
    b.tabela = QStringLiteral("COMIS");
    // Begins with a space so that it can follow the statement directly.
    b.ordem = QStringLiteral(" order by CDCOM");
    b.colunas = {{QStringLiteral("CDCOM"), QStringLiteral("Código"), 64},
                 {QStringLiteral("NOMECOMIS"), QStringLiteral("Descrição"), 820}};
    b.chave = QStringLiteral("CDCOM");
    b.descricao = QStringLiteral("NOMECOMIS");
    const bool gerentes = quais == RepresentantesBusca::Gerentes;
    b.titulo = gerentes ? QStringLiteral("Gerentes") : QStringLiteral("Representantes");
    // For managers the search caption keeps its default.
    if (!gerentes)
        b.tituloPesquisa = QStringLiteral("Pesquisa em representantes");
    return b;
}

bool AbreBuscaRepresentantes(const BuscaTelaCampo& busca, QLineEdit* edit, QLabel* rotulo)
{
    // Works on a copy, so the caller's description does not gain the menu entry.
    BuscaTelaCampo b = busca;
    b.entradaInclusao = QStringLiteral("Representantes");
    // Created before the lookup opens, whether or not a row is added. Its constructor does not set
    // Frm_DetalhesFun, so the global is unchanged by this editor.
    auto* inclusao = new TFrm_DetalhesFun;
    inclusao->setWindowTitle(QStringLiteral("Inclusão de representantes"));
    // AbreBusca frees the editor when nothing showed it.
    return AbreBusca(b, edit, rotulo, inclusao);
}
