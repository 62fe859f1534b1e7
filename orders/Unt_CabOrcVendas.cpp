/*
 * Edits one sales quote, its header in the form's fields and its items in the in-memory table
 * ClientDataSet. PreparaNovoOrcamento fills the form with the store's defaults and
 * PreparaOrcamentoGravado fills it from a stored quote; one of them has to run first, since they
 * set the mode. Lookups, the copy of another quote and the item dialog then change that state on
 * screen only. The save runs the pending field checks, refreshes the total, gathers everything
 * through Cabecalho and Linhas, and writes and commits it in one transaction.
 */
#include "orders/Unt_CabOrcVendas.h"
#include "core/ClientesRepresentante.h"
#include "core/ValorDaLinha.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/ParametrosLoja.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "orders/FICHAORC.h"
#include "orders/FICHAacompanhamento.h"
#include "orders/Unt_DetalhesOrcMerc.h"
#include "partners/TelaClientes.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Links.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QTableView>
#include <QToolButton>

TFrm_CabOrcVendas* Frm_CabOrcVendas = nullptr;

namespace {

// The order of this list is both the order of the grid's columns and the key to the captions
// below: entry i of one belongs to entry i of the other. The two loops in the constructor run over
// 12 entries, so a column added here needs its caption and both loop limits changed as well.
const char* const kCamposLinhaOrcamento[] = {"Item", "CDMRC", "Embalagem", "descricao", "QtOrcamento", "PrUnit",
                                             "Desconto", "Total", "Marca", "Dif", "CdmrcFrn", "SeqCadastro"};
const char* const kTitulosLinhaOrcamento[] = {"Ítem",  "Ref",   "Emb.",   "Descrição",     "Qtde",
                                              "Pr.Unit", "Desconto Unit.", "Total", "Marca", "Descto",
                                              "Cód.Fabricante", "Seq.Cadastro"};

// Text that is not a number counts as 0, so a caller that must tell the clerk about it has to
// check the field first, as ValorExit does.
double NumeroCabOrcVendas(const QLineEdit* e)
{
    return br::leNumero(e->text()).value_or(0);
}

// Two decimals with Brazilian separators: 1234.5 becomes "1.234,50".
QString MoedaCabOrcVendas(double v)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), v);
}

// The store's delivery time, validity, condition and minimum billing.
ParametrosLoja ParametrosCabOrcVendas()
{
    return LeParametrosLoja(TCabOrcamento::Transacao(), TCabOrcamento::Loja());
}

// The discount registered for the client, ready for the field. A blank code gives "0,00" without a
// query, which is the case of a quote whose client was only typed by name.
QString DescontoClienteCabOrcVendas(const QString& cliente)
{
    if (cliente.trimmed().isEmpty())
        return QStringLiteral("0,00");
    return MoedaCabOrcVendas(BuscaValor(QStringLiteral("DESCONTO"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"),
                                        DmQuiroval->DbQuiroval, cliente));
}

} // namespace

TFrm_CabOrcVendas::TFrm_CabOrcVendas(QWidget* parent) : TCabOrcamento(parent)
{
    setObjectName(QStringLiteral("Frm_CabOrcVendas"));
    setFixedSize(1010, 660);
    auto botao = [this](const char* nome, const QString& dica, int x, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(QStringLiteral("..."));
        b->setToolTip(dica);
        b->setGeometry(x, y, 24, 22);
        return b;
    };
    CriaNumeroEData(QStringLiteral("Orçamento Nº "));
    RotuloEm(this, QStringLiteral("Dt.Acompanhamento"), 122, 30);
    Dtp_Acompanhamento = CaixaEm(this, "Dtp_Acompanhamento", 130, 48, 110, 0, this);
    Dtp_Acompanhamento->setInputMask(QStringLiteral("99/99/9999;_"));
    CriaRepresentante(250, 330, 220);
    RotuloEm(this, QStringLiteral("Status"), 560, 30);
    edt_Status = new QComboBox(this);
    edt_Status->setObjectName(QStringLiteral("edt_Status"));
    edt_Status->setEditable(true);
    edt_Status->addItems(StatusDeOrcamento());
    edt_Status->setGeometry(560, 48, 130, 22);
    RotuloEm(this, QStringLiteral("Telefone"), 700, 30);
    Edt_Telefone = CaixaEm(this, "Edt_Telefone", 700, 48, 120, 0, this);
    Edt_Telefone->setInputMask(QStringLiteral("(99) 9999-9999;_"));
    RotuloEm(this, QStringLiteral("Cliente"), 10, 76);
    Edt_Cliente = CaixaEm(this, "Edt_Cliente", 10, 94, 440, 62, this);
    BtnCliente = botao("BtnCliente", QStringLiteral("Pesquisa Clientes"), 452, 94);
    RotuloEm(this, QStringLiteral("Email"), 490, 76);
    Edt_Email = CaixaEm(this, "Edt_Email", 490, 94, 300, 40, this);
    ForcaMinusculas(Edt_Email);
    BtnEnviar = botao("BtnEnviar", QStringLiteral("Enviar email"), 792, 94);
    RotuloEm(this, QStringLiteral("Desconto Cadastro"), 830, 76);
    edt_DescontoCliente = CaixaEm(this, "edt_DescontoCliente", 830, 94, 100, 0, this);
    edt_DescontoCliente->setReadOnly(true);
    // The field is read-only, so Tab passes over it; a click still reaches it, for instance to
    // copy the value.
    edt_DescontoCliente->setFocusPolicy(Qt::ClickFocus);
    edt_DescontoCliente->setText(QStringLiteral("0,00"));
    RotuloEm(this, QStringLiteral("Copiar Orç. nº"), 10, 122);
    Edt_Copia = CaixaEm(this, "Edt_Copia", 10, 140, 110, 20, this);
    AceitaSoNumeros(Edt_Copia);
    RotuloEm(this, QStringLiteral("Resultado"), 130, 122);
    Edt_resultado = CaixaEm(this, "Edt_resultado", 130, 140, 420, 70, this);
    ForcaMinusculas(Edt_resultado);
    RotuloEm(this, QStringLiteral("a/c"), 560, 122);
    edt_AosCuidados = CaixaEm(this, "edt_AosCuidados", 560, 140, 200, 25, this);
    RotuloEm(this, QStringLiteral("Ref.Cliente"), 770, 122);
    Edt_Obs = CaixaEm(this, "Edt_Obs", 770, 140, 230, 60, this);
    RotuloEm(this, QStringLiteral("Condição Pagto"), 10, 168);
    edt_Condicao = CaixaEm(this, "edt_Condicao", 10, 186, 180, 25, this);
    BtnCondPag = botao("BtnCondPag", QStringLiteral("Formas de Pagamento"), 192, 186);
    RotuloEm(this, QStringLiteral("Validade"), 230, 168);
    Edt_Validade = CaixaEm(this, "Edt_Validade", 230, 186, 300, 40, this);
    RotuloEm(this, QStringLiteral("Fat. Mínimo"), 540, 168);
    edt_FatMinimo = CaixaEm(this, "edt_FatMinimo", 540, 186, 150, 25, this);
    RGCIFFOB = new TRadioGroup(QStringLiteral("Tipo de frete"), {QStringLiteral("CIF"), QStringLiteral("FOB"),
                                                                 QStringLiteral("Nenhum")}, this);
    RGCIFFOB->setObjectName(QStringLiteral("RGCIFFOB"));
    RGCIFFOB->setGeometry(700, 162, 300, 50);
    // Index 2 is "Nenhum", the value DefineFrete also falls back to.
    RGCIFFOB->setItemIndex(2);
    // An empty, hidden placeholder. BtnClienteClick deletes it and builds another with the
    // representatives of the chosen client.
    RgRepClie = new TRadioGroup(QStringLiteral("Selecione Representante deste Cliente"), {}, this);
    RgRepClie->setObjectName(QStringLiteral("RgRepClie"));
    RgRepClie->hide();

    // Hidden values of the quote.
    Edt_FRETE = CaixaEm(this, "Edt_FRETE", 0, 0, 80, 0, this);
    // Both values take part in totaliza and in the saved header although they are not shown, so a
    // stored freight or discount survives an alteration.
    EDT_DESCONTO = CaixaEm(this, "EDT_DESCONTO", 0, 0, 80, 0, this);
    for (QLineEdit* e : {Edt_FRETE, EDT_DESCONTO}) {
        e->setText(QStringLiteral("0,00"));
        e->hide();
        AceitaSoNumeros(e, true);
    }
    CriaPrazos(this, [](int) { return QPoint(0, 0); }, false);
    for (QLineEdit* e : Edt_prazo)
        e->hide();
    // Receives the code chosen in the payment lookup; BtnCondPagClick turns it into the condition
    // and the terms.
    edt_fp = CaixaEm(this, "edt_fp", 0, 0, 40, 3, this);
    edt_fp->hide();
    lblFp = new QLabel(this);
    lblFp->hide();
    LBlSub = new QLabel(this);
    lblfrete = new QLabel(this);
    LblDescontos = new QLabel(this);
    for (QLabel* l : {LBlSub, lblfrete, LblDescontos})
        l->hide();
    // Placed outside the visible area rather than hidden, because a hidden widget cannot take the
    // focus. The save gives it to ConcluiEdicao as the place to move the focus to.
    EdtFoco = new QLineEdit(this);
    EdtFoco->setGeometry(-100, -100, 10, 10);

    BtnFicha = new QPushButton(QStringLiteral("Ficha"), this);
    BtnFicha->setObjectName(QStringLiteral("BtnFicha"));
    BtnFicha->setGeometry(10, 218, 110, 26);
    Button1 = new QPushButton(QStringLiteral("Acompanhamento"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(130, 218, 130, 26);
    RotuloEm(this, QStringLiteral("Total"), 800, 224);
    lbltotal = RotuloEm(this, QStringLiteral("0,00"), 860, 224);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    lbltotal->setMinimumWidth(130);
    lbltotal->setAlignment(Qt::AlignRight);

    CriaTabelaDeLinhas(true);
    for (int i = 0; i < 12; ++i)
        ClientDataSet->setDisplayLabel(QLatin1String(kCamposLinhaOrcamento[i]), QString::fromUtf8(kTitulosLinhaOrcamento[i]));
    // The item's delivery term, after the form's columns, under a caption too.
    if (ClientDataSet->findField(QStringLiteral("PRAZOENTREGA")))
        ClientDataSet->setDisplayLabel(QStringLiteral("PRAZOENTREGA"), QStringLiteral("Prazo entrega"));
    CriaGrade(QRect(10, 250, 990, 330));
    if (Frm_principal && !Frm_principal->MostraHint.isEmpty() && Frm_principal->MostraHint != QLatin1String("N"))
        Dbg_Grid->setToolTip(QStringLiteral("Informação\nClique no título do campo para \ncolocar na ordem desejada"));
    // The columns in the form's order.
    for (int i = 0; i < 12; ++i) {
        // The header counts sections by field index, while moveSection wants the position on
        // screen. That position is asked again on each pass, because every earlier move shifts the
        // sections it jumped over: moving position 5 to 0 pushes the former 0 to 4 one place
        // right.
        const int campo = ClientDataSet->fieldByName(QLatin1String(kCamposLinhaOrcamento[i])).index();
        const int visual = Dbg_Grid->horizontalHeader()->visualIndex(campo);
        Dbg_Grid->horizontalHeader()->moveSection(visual, i);
    }

    CriaBotoesDeBaixo(QRect(10, 590, 785, 64));

    connect(BtnCliente, &QToolButton::clicked, this, &TFrm_CabOrcVendas::BtnClienteClick);
    connect(BtnComis, &QToolButton::clicked, this, &TFrm_CabOrcVendas::MenuItem1Click);
    connect(BtnCondPag, &QToolButton::clicked, this, &TFrm_CabOrcVendas::BtnCondPagClick);
    connect(BtnEnviar, &QToolButton::clicked, this, &TFrm_CabOrcVendas::BtnEnviarClick);
    connect(BtnFicha, &QPushButton::clicked, this, &TFrm_CabOrcVendas::BtnFichaClick);
    connect(Button1, &QPushButton::clicked, this, &TFrm_CabOrcVendas::Button1Click);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (ClientDataSet->field(secao).name() == QLatin1String("Total")) {
            AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        ClientDataSet->setIndexFieldNames(QStringLiteral("Item"));
    });
    // A change in a header edit is a change of the quote.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != Dtp_Acompanhamento && e != EdtFoco && e != edt_DescontoCliente)
            connect(e, &QLineEdit::textEdited, this, &TFrm_CabOrcVendas::HabilitaSalvar);
    // These fields are kept in capitals, unlike Edt_Email and Edt_resultado, which are forced to
    // lower case above.
    for (QLineEdit* e : {Edt_Cliente, edt_AosCuidados, Edt_Obs, edt_Condicao, Edt_Validade, edt_FatMinimo, Edt_CdCom})
        ForcaMaiusculas(e);
    // A name typed over the looked-up client is another client: the quote no longer names that one,
    // so its print, its e-mail, the client's quotes and an order made from it follow the name shown.
    connect(Edt_Cliente, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from the clerk's typing and not from setText, so the lookup and the
        // loading of a quote can write the name without losing the code that belongs to it.
        if (CodigoCliente.isEmpty())
            return;
        CodigoCliente.clear();
        edt_DescontoCliente->setText(QStringLiteral("0,00"));
    });
    connect(edt_Status->lineEdit(), &QLineEdit::textEdited, edt_Status, [this](const QString& t) {
        // Writing the text back does not emit textEdited, so this handler does not call itself
        // again.
        edt_Status->lineEdit()->setText(br::maiusculas(t));
    });
    // The keys go to the radio buttons and not to the group around them, so each button needs the
    // form's event filter.
    for (int i = 0; i < 3; ++i)
        if (QRadioButton* r = RGCIFFOB->Item(i))
            r->installEventFilter(this);
    DeclaraColunasTela(this, QStringLiteral("CABORCVENDAS"),
                       {{Edt_Validade, "VALIDADE"}, {edt_Condicao, "CONDICAO"}, {edt_FatMinimo, "FATMINIMO"},
                        {edt_AosCuidados, "AOSCUIDADOS"}, {Edt_Cliente, "CLIENTE"}, {Edt_Email, "EMAIL"},
                        {Edt_resultado, "RESULTADO"}, {Edt_CdCom, "CDCOM"}, {Edt_Obs, "OBS"}});
}

// The global pointer is cleared only while it names this form; if another form has taken it over,
// that one stays reachable.
TFrm_CabOrcVendas::~TFrm_CabOrcVendas()
{
    if (Frm_CabOrcVendas == this)
        Frm_CabOrcVendas = nullptr;
}

// "C" selects CIF and "F" selects FOB; anything else, an empty text included, selects "Nenhum".
// Cabecalho does the reverse when it gathers the header.
void TFrm_CabOrcVendas::DefineFrete(const QString& ciffob)
{
    RGCIFFOB->setItemIndex(ciffob == QLatin1String("C") ? 0 : ciffob == QLatin1String("F") ? 1 : 2);
}

// Writes all values of one item into the current row. The table must already be in append or edit
// state, and the caller posts; AdicionaLinha and AlteraLinhaAtual are the two that do so.
void TFrm_CabOrcVendas::EscreveLinhaCompleta(const LinhaOrcamento& l)
{
    ClientDataSet->fieldByName(QStringLiteral("Item")).setValue(l.item);
    ClientDataSet->fieldByName(QStringLiteral("SeqCadastro")).setValue(l.seqCadastro);
    EscreveLinha(l);
    EscreveGuardados(l);
    ClientDataSet->fieldByName(QStringLiteral("Dif")).setValue(l.dif);
}

void TFrm_CabOrcVendas::AdicionaLinha(const LinhaOrcamento& l)
{
    ClientDataSet->append();
    EscreveLinhaCompleta(l);
    ClientDataSet->post();
    // Puts the cursor on the new line by its sequence number, so that a following change or
    // removal acts on it.
    ClientDataSet->locate(QStringLiteral("SeqCadastro"), l.seqCadastro);
}

void TFrm_CabOrcVendas::AlteraLinhaAtual(const LinhaOrcamento& l)
{
    ClientDataSet->edit();
    EscreveLinhaCompleta(l);
    ClientDataSet->post();
    // An altered line is found again by product and packaging as they are after the change, not by
    // the values it had before.
    ClientDataSet->locate(QStringLiteral("CDMRC;Embalagem"), {l.produto, l.embalagem});
}

// The two text sheets live outside this form, behind global pointers, and may still hold the texts
// of the quote edited before. An inclusion therefore empties them here; a stored quote gets its
// own texts in MostraCabecalho.
void TFrm_CabOrcVendas::AoMostrar()
{
    GaranteFichasOrcamento();
    if (Inclusao()) {
        Frm_fichaOrc->DefineTexto(QString());
        Frm_fichaAcompanhamento->DefineTexto(QString());
    }
}

QWidget* TFrm_CabOrcVendas::CampoInicial() const
{
    return Edt_Cliente;
}

// Takes the chosen client from the current row of Qr_Clientes and fills contact data, discount,
// representative, freight and payment terms from it. A client with several representatives also
// gets a group of buttons to choose from, answered in RgRepClieClick.
void TFrm_CabOrcVendas::BtnClienteClick()
{
    // The client is read back from the lookup's query: the name goes into the edit.
    BuscaTelaCampo busca = BuscaClientesDocumento(ColunasBuscaClientes::Documentos);
    busca.ordem.clear();
    busca.chave = QStringLiteral("nome");
    busca.tituloPesquisa.clear();
    bool restrita = false;
    // The lookup wants a label to write to; this form has none for the client, so a temporary one
    // takes the text.
    QLabel semRotulo;
    protegido([&] { restrita = AbreBuscaClientes(busca, Edt_Cliente, &semRotulo, false); });
    if (!restrita)
        return;
    Query& c = *DmQuiroval->Qr_Clientes;
    int representantes = 0;
    try {
        // An empty result goes the same way as a failed read: the handler at the end leaves the
        // quote without a client code.
        if (!c.active() || c.eof())
            throw std::runtime_error("sem cliente");
        auto campo = [&c](const char* n) { return c.fieldByName(QLatin1String(n)).asString(); };
        CodigoCliente = campo("CDCLIE");
        Edt_Email->setText(campo("EMAIL").toLower());
        Edt_Telefone->setText(SoDigitos(campo("FONERES")));
        edt_AosCuidados->setText(campo("CONTRES"));
        edt_DescontoCliente->setText(MoedaCabOrcVendas(c.fieldByName(QStringLiteral("DESCONTO")).asFloat()));
        QStringList itens;
        // Up to three representatives, blank columns skipped, each listed as code, " - " and name.
        // The code has to stay in front, because it is later cut from the start of this text.
        for (const char* col : {"CDCOM", "CDCOM1", "CDCOM2"}) {
            const QString cod = campo(col).trimmed();
            if (!cod.isEmpty())
                itens << cod + QStringLiteral(" - ") +
                             BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"),
                                        DmQuiroval->DbQuiroval, cod);
        }
        representantes = int(itens.size());
        Edt_CdCom->setText(campo("CDCOM"));
        // The number of buttons follows the client, so the group is built anew for each one.
        // Deleting the old one also removes its buttons and their connections, and clicks cannot
        // arrive twice.
        delete RgRepClie;
        RgRepClie = new TRadioGroup(QStringLiteral("Selecione Representante deste Cliente"), itens, this);
        RgRepClie->setObjectName(QStringLiteral("RgRepClie"));
        // Grows with the list: three representatives give 30 + 22 * 3 = 96 pixels.
        RgRepClie->setGeometry(560, 0, 440, 30 + 22 * int(itens.size()));
        for (int i = 0; i < itens.size(); ++i)
            connect(RgRepClie->Item(i), &QRadioButton::clicked, this, &TFrm_CabOrcVendas::RgRepClieClick);
        if (representantes == 1) {
            // The only representative may stand in CDCOM1 or CDCOM2 while CDCOM is blank, so the
            // code is taken from the list: "012 - NOME" gives "012".
            Edt_CdCom->setText(itens[0].left(3).trimmed());
            RgRepClie->hide();
        } else {
            // No representative hides the group, and two or more show it. Raising it is needed
            // because it lies over fields of the header.
            RgRepClie->setVisible(representantes > 1);
            RgRepClie->raise();
        }
        // The client's own freight type; "N" is the client's "Nenhum", not FOB. A client without one
        // gives FOB, the usual terms of a quote.
        const QString frete = campo("CIFFOB").trimmed();
        DefineFrete(frete == QLatin1String("C") || frete == QLatin1String("N") ? frete : QStringLiteral("F"));
        const QString fp = campo("FP").trimmed();
        if (!fp.isEmpty())
            MostraFormaPagamento(fp);
        Descricoesf2();
        // The fields were filled with setText, which does not emit textEdited, so the change has
        // to be announced by hand.
        HabilitaSalvar();
    } catch (const std::exception&) {
        // Fields filled before the failure keep their new text; only the link to the client and
        // its discount are dropped, so the quote cannot be saved under a client that was read
        // halfway.
        CodigoCliente.clear();
        edt_DescontoCliente->setText(QStringLiteral("0,00"));
    }
    // With a choice open the focus goes to it; RgRepClieClick brings it back to the client
    // afterwards.
    if (representantes > 1)
        RgRepClie->setFocus();
    else
        Edt_Cliente->setFocus();
}

// Takes the code from the clicked button's text and puts the group away. It is only hidden, since
// deleting it here would destroy the button whose click is still being handled.
void TFrm_CabOrcVendas::RgRepClieClick()
{
    const int i = RgRepClie->ItemIndex();
    if (i < 0)
        return;
    Edt_CdCom->setText(RgRepClie->Item(i)->text().left(3).trimmed());
    RgRepClie->hide();
    Descricoesf2();
    Edt_Cliente->setFocus();
}

void TFrm_CabOrcVendas::MenuItem1Click()
{
    BuscaRepresentante(true, QString());
}

// Shows the description and the twelve terms of one payment form. An unknown code returns false
// and leaves the fields as they were, so callers can tell whether the quote changed.
bool TFrm_CabOrcVendas::MostraFormaPagamento(const QString& fp)
{
    Query f(DmQuiroval->DbQuiroval, Transacao());
    f.setSql(QStringLiteral("select * from FORMAPGTO where CDFPG = :CDFPG"));
    f.setParam(QStringLiteral("CDFPG"), fp);
    f.open();
    if (f.eof())
        return false;
    edt_Condicao->setText(f.fieldByName(QStringLiteral("DESCRICAO")).asString().left(20));
    QStringList prazos;
    // The terms are the columns PRAZO1 to PRAZO12, and blank ones are passed on too so that each
    // term keeps its position.
    for (int i = 1; i <= 12; ++i)
        prazos << f.fieldByName(QStringLiteral("PRAZO%1").arg(i)).asString();
    MostraPrazos(prazos);
    return true;
}

void TFrm_CabOrcVendas::BtnCondPagClick()
{
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Forma;
    busca.sql = QStringLiteral("select * from FORMAPGTO");
    busca.tabela = QStringLiteral("Formapgto");
    busca.ordem = QStringLiteral(" order by CdFpg");
    busca.colunas = {{QStringLiteral("cdFpg"), QStringLiteral("Código")},
                     {QStringLiteral("descricao"), QStringLiteral("Descrição"), 900}};
    busca.chave = QStringLiteral("cdFpg");
    busca.descricao = QStringLiteral("descricao");
    busca.titulo = QStringLiteral("Formas de Pagamento");
    // Emptied before the lookup opens: otherwise leaving it without a choice would find the
    // previous code below and overwrite a condition typed since.
    edt_fp->clear();
    protegido([&] { AbreBusca(busca, edt_fp, lblFp); });
    if (!edt_fp->text().trimmed().isEmpty())
        protegido([&] {
            // The save button is enabled only when the form of payment was found and its values
            // were written.
            if (MostraFormaPagamento(edt_fp->text().trimmed()))
                HabilitaSalvar();
        });
    edt_Condicao->setFocus();
}

// Today is accepted and only a later date is refused. The date is not corrected here; the clerk
// gets the field back.
void TFrm_CabOrcVendas::Dtp_DataExit()
{
    if (Dtp_Data->date() > QDate::currentDate()) {
        ui::message(QString(), QStringLiteral("A data do orçamento não pode ser maior do que a data do sistema."));
        Dtp_Data->setFocus();
    }
}

void TFrm_CabOrcVendas::Dtp_AcompanhamentoExit()
{
    const QString t = Dtp_Acompanhamento->text();
    // The input mask leaves its slashes in the text, so an empty field is recognised by having no
    // digits. No follow-up date is a valid answer.
    if (SoDigitos(t).isEmpty())
        return;
    if (!EhData(t)) {
        AvisoUsuario(QStringLiteral("Data de saída incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
        Dtp_Acompanhamento->clear();
    }
}

void TFrm_CabOrcVendas::ValorExit(QLineEdit* edit)
{
    // A discount or freight that is not a number is told, not turned into 0.
    if (!LeNumeroDoCampo(edit))
        return;
    // Brings what was typed to the common form: "5,5" becomes "5,50".
    edit->setText(MoedaCabOrcVendas(NumeroCabOrcVendas(edit)));
}

// Replaces the header fields and the items on screen with those of another quote. The number of
// the quote being edited is not touched, so a save writes to this quote and not to the one copied
// from.
void TFrm_CabOrcVendas::Edt_CopiaExit()
{
    const QString texto = Edt_Copia->text().trimmed();
    if (texto.isEmpty())
        return;
    bool numero = false;
    const int copiado = texto.toInt(&numero);
    // Zero, a negative number, letters and a number too large for an int all get the same message.
    if (!numero || copiado <= 0) {
        AvisoUsuario(QStringLiteral("O campo \"Copiar Orç. nº\" deve ter o número de um orçamento."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        Edt_Copia->setFocus();
        return;
    }
    protegido([&] {
        const std::optional<OrcamentoLido> o = TOrcamentosVenda(Transacao()).Le(copiado);
        // A number that no quote has leaves the screen as it is.
        if (!o)
            return;
        // The copy is dated today; MostraCabecalho does not show the source's date.
        Dtp_Data->setDate(QDate::currentDate());
        MostraCabecalho(*o);
        LblComis->setText(o->nomeRepresentante);
        CarregaClientDataSet(o->numero, false);
        // The labels still hold the total of the former items until this runs, and it needs both
        // the new items and the copied freight and discount.
        totaliza();
        HabilitaSalvar();
    });
}

// Opens the item dialog with neutral values and the store's delivery term, which
// PrazoEntregaPadrao has held since the quote was prepared.
void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    auto* d = Frm_DetalhesOrcMerc = new TFrm_DetalhesOrcMerc(this);
    d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    d->edt_PrazoEntrega->setText(PrazoEntregaPadrao);
    d->Edt_Preco->setText(QStringLiteral("0,00"));
    d->Edt_Qtde->setText(QStringLiteral("0"));
    d->Edt_Desconto->setText(QStringLiteral("0,00"));
    MostraItem(d);
}

void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    // With no line to edit, the fields read below would have no current row behind them.
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesOrcMerc = new TFrm_DetalhesOrcMerc(this);
    MostraProdutoDaLinha(*d);
    d->Edt_Item->setText(TextoDaLinha("Item"));
    d->Edt_Cor->setText(TextoDaLinha("Embalagem"));
    d->edt_PrazoEntrega->setText(TextoDaLinha("PrazoEntrega"));
    d->edt_CodFabricante->setText(TextoDaLinha("CdmrcFrn"));
    // The quantity in the store's decimals: a whole-number view would round 2,6 to 3 and the save
    // would store the rounded quantity.
    const double qt = t.fieldByName(QStringLiteral("QtOrcamento")).asFloat();
    d->Edt_Qtde->setText(Frm_principal ? Frm_principal->AplicaDecimal(qt) : br::general(qt));
    const double preco = t.fieldByName(QStringLiteral("PrUnit")).asFloat();
    // The price negotiated for the line stays; the client's discount is proposed on new lines only.
    d->Edt_Preco->setText(MoedaCabOrcVendas(preco));
    d->Edt_Desconto->setText(MoedaCabOrcVendas(t.fieldByName(QStringLiteral("Desconto")).asFloat()));
    // Price and stock are read afresh from the store's row of this product and packaging. The
    // query takes its keys from the dialog's fields, so those have to be filled before this block.
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, Transacao());
        q.setSql(QStringLiteral("select PRBASE, ESTMIN, SDATEST, DISPONIVEL, DTINC from MERLOJ "
                                "where LOJA = :LOJA and CDMRC = :CDMRC and COR = :COR"));
        q.setParam(QStringLiteral("LOJA"), Loja());
        q.setParam(QStringLiteral("CDMRC"), d->Edt_Merc->text());
        q.setParam(QStringLiteral("COR"), d->Edt_Cor->text());
        q.open();
        // A product without a stock row in this store counts with a base price of 0, and the date,
        // price and stock labels keep what they had.
        const double base = q.eof() ? 0 : q.fieldByName(QStringLiteral("PRBASE")).asFloat();
        d->edt_Dif->setText(MoedaCabOrcVendas(TFrm_principal::PercentualDiferenca(base, preco)));
        if (!q.eof()) {
            d->LblAt->setText(br::date(q.fieldByName(QStringLiteral("DTINC")).asDate()));
            d->LblPrecoVenda->setText(MoedaCabOrcVendas(base));
            if (Frm_principal) {
                d->LblEstMinimo->setText(Frm_principal->AplicaDecimal(q.fieldByName(QStringLiteral("DISPONIVEL")).asFloat()));
                d->LblEstAtual->setText(Frm_principal->AplicaDecimal(q.fieldByName(QStringLiteral("SDATEST")).asFloat()));
            }
        }
    });
    MostraItem(d);
}

// Deletes the current row and numbers the rest again from 1, without gaps: after the second of 1,
// 2, 3, 4 goes, the others become 1, 2, 3. Only SeqCadastro changes; the Item value of each line
// stays.
void TFrm_CabOrcVendas::RemoveLinhaAtual()
{
    MemTable& t = *ClientDataSet;
    t.remove();
    int posicao = 0;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName(QStringLiteral("SeqCadastro")).setValue(++posicao);
        t.post();
    }
    // The loop ends past the last row, so the cursor is put back on a valid one.
    t.first();
}

// Total = items + freight - discount, in decimals of two places so that cents add up exactly:
// 100,00 + 10,00 - 5,00 gives 105,00. It also feeds the save, because Cabecalho reads the total
// back from lbltotal.
void TFrm_CabOrcVendas::totaliza()
{
    // The lines as the grid shows them, added.
    Decimal sub(0, 2);
    for (const LinhaOrcamento& l : Linhas())
        SomaDaLinha(sub, l.total());
    // A discount that cannot be held as a decimal counts as zero, and so does the freight below.
    const Decimal desconto = Decimal::fromDouble(NumeroCabOrcVendas(EDT_DESCONTO), 2).value_or(Decimal(0, 2));
    const Decimal frete = Decimal::fromDouble(NumeroCabOrcVendas(Edt_FRETE), 2).value_or(Decimal(0, 2));
    Decimal total = sub;
    SomaDaLinha(total, frete);
    // The discount is added with its sign turned: 5,00 is 500 units at scale 2 and goes in as
    // -500.
    SomaDaLinha(total, Decimal(-desconto.units(), desconto.scale()));
    LBlSub->setText(FormataValorDaLinha(sub));
    lblfrete->setText(FormataValorDaLinha(frete));
    LblDescontos->setText(FormataValorDaLinha(desconto));
    lbltotal->setText(FormataValorDaLinha(total));
}

// Collects the header from the screen without checking or changing anything; ChecaOrcamento judges
// the result. totaliza has to run first, or the total taken here belongs to an earlier state of
// the items.
CabecalhoOrcamento TFrm_CabOrcVendas::Cabecalho() const
{
    CabecalhoOrcamento c;
    // The header as it was read goes along with the edited one; for a new quote it was emptied by
    // PreparaNovoOrcamento.
    c.lido = LidoOrcamento;
    c.data = Dtp_Data->date();
    c.frete = NumeroCabOrcVendas(Edt_FRETE);
    c.desconto = NumeroCabOrcVendas(EDT_DESCONTO);
    c.totalGeral = br::leNumero(lbltotal->text()).value_or(0);
    c.validade = Edt_Validade->text().trimmed();
    c.condicao = edt_Condicao->text().trimmed();
    c.fatMinimo = edt_FatMinimo->text().trimmed();
    c.aosCuidados = edt_AosCuidados->text().trimmed();
    bool ok = false;
    const int cliente = CodigoCliente.trimmed().toInt(&ok);
    // No code, or one that is not a number, gives a null client: the quote then carries only the
    // typed name.
    c.cliente = ok ? QVariant(cliente) : QVariant();
    c.nomeCliente = Edt_Cliente->text().trimmed();
    c.email = Edt_Email->text().trimmed();
    c.status = edt_Status->currentText().trimmed();
    c.telefone = SoDigitos(Edt_Telefone->text());
    c.resultado = Edt_resultado->text().trimmed();
    c.representante = Edt_CdCom->text().trimmed();
    c.referencia = Edt_Obs->text().trimmed();
    c.observacoes = Frm_fichaOrc ? Frm_fichaOrc->Texto() : QString();
    c.acompanhamento = Frm_fichaAcompanhamento ? Frm_fichaAcompanhamento->Texto() : QString();
    // An empty or wrong date becomes a null QDate instead of some default day.
    c.dataAcompanhamento = EhData(Dtp_Acompanhamento->text()) ? TextoParaData(Dtp_Acompanhamento->text()) : QDate();
    c.prazos = Prazos();
    const int frete = RGCIFFOB->ItemIndex();
    // Whatever is neither CIF nor FOB is stored as "N", including a group with nothing selected.
    c.ciffob = frete == 0 ? QStringLiteral("C") : frete == 1 ? QStringLiteral("F") : QStringLiteral("N");
    return c;
}

void TFrm_CabOrcVendas::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    const QList<LinhaOrcamento> linhas = Linhas();
    if (linhas.isEmpty()) {
        AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The exit checks of the field being edited run before the save reads it; one that refuses
    // what was typed stops the save.
    QWidget* antes = focusWidget();
    if (!ConcluiEdicao(this, EdtFoco))
        return;
    // A wrong follow-up date is told and cleared but does not stop the save here: Cabecalho then
    // finds the field empty and the quote goes without that date.
    if (antes == Dtp_Acompanhamento)
        Dtp_AcompanhamentoExit();
    // Has to come before Cabecalho, which takes the total from the label written here.
    totaliza();
    const CabecalhoOrcamento c = Cabecalho();
    const ProblemaOrcamento p = ChecaOrcamento(c, linhas);
    // Nothing has been written yet, so a refusal needs no rollback. The focus goes to the date or
    // the client when the problem names them, and to the items for any other.
    if (!p.vazio()) {
        if (p.campo == QLatin1String("data")) {
            ui::message(QString(), p.mensagem);
            Dtp_Data->setFocus();
        } else {
            AvisoUsuario(p.mensagem, QStringLiteral("OK"), QStringLiteral("I"));
            (p.campo == QLatin1String("cliente") ? static_cast<QWidget*>(Edt_Cliente) : Dbg_Grid)->setFocus();
        }
        return;
    }
    const std::optional<int> numero = NumeroDoOrcamento();
    try {
        TOrcamentosVenda orcamentos(Transacao());
        // Number 0 asks for a new quote; it is passed in include mode and also when the form shows
        // no number. The value returned is the number the quote was stored under.
        const int gravado = orcamentos.Grava(Inclusao() || !numero ? 0 : *numero, c, linhas, Loja(),
                                             Frm_principal ? Frm_principal->UsuarioAtual() : QString(), LinhasLidas);
        // When the commit reports failure the form stays open with what was typed, and neither the
        // number nor the list is updated.
        if (!GravaTransacao(Transacao()))
            return;
        LblOrcamento->setText(QString::number(gravado));
        // Reopening is what brings the saved row into the list, and the locate puts the cursor on
        // it. A list that is not open is left closed.
        if (Query* lista = DmQuiroval->Qr_CabOrcVendas; lista && lista->active()) {
            lista->close();
            lista->open();
            lista->locate(QStringLiteral("NORCAMENTO"), gravado);
        }
    } catch (const std::exception& e) {
        // Rolled back before the error is handled, so no half-written quote stays pending in the
        // transaction while the form remains open for another try.
        DesfazTransacao(Transacao());
        TrataErro(e);
        return;
    }
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);
    saindo_ = true;
    accept();
}

void TFrm_CabOrcVendas::BtnEnviarClick()
{
    const QString email = Edt_Email->text().trimmed();
    if (email.isEmpty() || !ValidaEmail(email)) {
        AvisoUsuario(QStringLiteral("Por favor informe um email válido."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // Opens a mail link for the address; the quote itself is not attached here.
    AbreLink(LinkEmail(email));
}

void TFrm_CabOrcVendas::BtnFichaClick()
{
    // The sheets are created on demand, so this has to come before the pointer is used. What is
    // typed in the sheet stays there until Cabecalho reads it.
    GaranteFichasOrcamento();
    MostraFicha(Frm_fichaOrc, QStringLiteral("Orçamento nº: ") + LblOrcamento->text());
}

void TFrm_CabOrcVendas::Button1Click()
{
    GaranteFichasOrcamento();
    MostraFicha(Frm_fichaAcompanhamento, QStringLiteral("Orçamento nº: ") + LblOrcamento->text());
}

// Picks the check that belongs to the field being left; fields not named here have none. Edt_Copia
// is among them, so leaving it with a number loads that quote.
void TFrm_CabOrcVendas::SaidaDoCampo(QObject* campo)
{
    if (campo == Dtp_Data)
        Dtp_DataExit();
    else if (campo == Dtp_Acompanhamento)
        Dtp_AcompanhamentoExit();
    else if (campo == Edt_FRETE || campo == EDT_DESCONTO)
        ValorExit(static_cast<QLineEdit*>(campo));
    else if (campo == Edt_Copia)
        Edt_CopiaExit();
}

bool TFrm_CabOrcVendas::eventFilter(QObject* watched, QEvent* event)
{
    // The follow-up date's keys stay its own: Enter, the arrows and Esc do not move or leave.
    if (event->type() == QEvent::KeyPress && watched == Dtp_Acompanhamento)
        return QDialog::eventFilter(watched, event);
    // Everything else, including the other events of the follow-up date, goes through the common
    // filter of the quote forms.
    return TCabOrcamento::eventFilter(watched, event);
}

// Empties the form for a new quote. What was read of an earlier quote is dropped too, so that the
// save does not carry another quote's stored header and lines. The two text sheets are emptied
// later, in AoMostrar.
void PreparaNovoOrcamento(TFrm_CabOrcVendas& f, const QString& textoEmpresa)
{
    f.DefineModo(true, textoEmpresa);
    f.LidoOrcamento.Limpa();
    f.LinhasLidas.reset();
    f.LblOrcamento->clear();
    f.Dtp_Data->setDate(QDate::currentDate());
    for (QLineEdit* e : {f.Edt_CdCom, f.Edt_Validade, f.Edt_Obs, f.Edt_Email, f.Edt_Telefone, f.Edt_Cliente})
        e->clear();
    f.Edt_FRETE->setText(QStringLiteral("0,00"));
    // The first term starts as "00" and the other eleven are blank.
    f.Edt_prazo[0]->setText(QStringLiteral("00"));
    for (int i = 1; i < 12; ++i)
        f.Edt_prazo[i]->clear();
    // Comes after the clearing above, which also empties Edt_Validade. If the parameters cannot be
    // read, the fields stay without the store's defaults.
    protegido([&] {
        const ParametrosLoja p = ParametrosCabOrcVendas();
        f.Edt_Validade->setText(p.validade.left(40));
        f.PrazoEntregaPadrao = p.prazoEntrega;
        f.edt_Condicao->setText(p.condicao);
        f.edt_FatMinimo->setText(p.fatMinimo);
    });
    f.edt_Status->setCurrentText(kOrcamentoPendente);
}

// Shows a header that was read, for a stored quote as well as for a copied one. It leaves out
// date, number and items, because those differ between the two uses and are up to the caller.
void TFrm_CabOrcVendas::MostraCabecalho(const OrcamentoLido& o)
{
    const CabecalhoOrcamento& c = o.cabecalho;
    Dtp_Acompanhamento->setText(c.dataAcompanhamento.isValid() ? br::date(c.dataAcompanhamento) : QString());
    // The sheets must exist before their texts are set in the next lines.
    GaranteFichasOrcamento();
    Frm_fichaAcompanhamento->DefineTexto(c.acompanhamento);
    Frm_fichaOrc->DefineTexto(c.observacoes);
    Edt_FRETE->setText(MoedaCabOrcVendas(c.frete));
    EDT_DESCONTO->setText(MoedaCabOrcVendas(c.desconto));
    Edt_Validade->setText(c.validade);
    Edt_Obs->setText(c.referencia);
    Edt_Email->setText(c.email);
    edt_Condicao->setText(c.condicao);
    edt_FatMinimo->setText(c.fatMinimo);
    edt_AosCuidados->setText(c.aosCuidados);
    edt_Status->setCurrentText(c.status);
    Edt_Telefone->setText(c.telefone);
    Edt_Cliente->setText(c.nomeCliente);
    Edt_CdCom->setText(c.representante);
    MostraPrazos(c.prazos);
    Edt_resultado->setText(c.resultado);
    // A quote without a registered client gets an empty code, so nothing of an earlier client
    // stays attached to the name shown.
    CodigoCliente = c.cliente.isNull() ? QString() : c.cliente.toString();
    DefineFrete(c.ciffob);
    // Items added from now on start with the store's present delivery term; the items already in
    // the quote keep their own.
    PrazoEntregaPadrao = ParametrosCabOrcVendas().prazoEntrega;
}

void PreparaOrcamentoGravado(TFrm_CabOrcVendas& f, int numero, const QString& textoEmpresa)
{
    f.DefineModo(false, textoEmpresa);
    protegido([&] {
        const std::optional<OrcamentoLido> o = f.MostraGravado(numero);
        // A quote that is not found leaves the header fields unfilled.
        if (!o)
            return;
        f.MostraCabecalho(*o);
        // Looked up in the client's registration at this moment and not kept in the quote, so it
        // may differ from what applied when the quote was made. It needs CodigoCliente, which
        // MostraCabecalho has just set.
        f.edt_DescontoCliente->setText(DescontoClienteCabOrcVendas(f.CodigoCliente));
    });
    // A stored quote can be saved at once, without waiting for a first change.
    f.TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}
