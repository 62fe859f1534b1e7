/*
 * Edits one client on a person's page, a firm's page and the pages both kinds share, and saves it.
 * The constructor builds the widgets, then DeclaraCampos ties them to columns; PreencheDaLista and
 * Grava go through those same lists, so a field declared there is both shown and stored.
 * Btn_SalvarClick validates, writes through Grava and commits; a commit whose outcome is in doubt
 * leaves a mark that the next save settles first. The functions at the end prepare the client
 * lookup for other forms, with this editor as its inclusion.
 */
#include "partners/TelaClientes.h"

#include "core/ConcluiEdicao.h"
#include "core/ConfereCodigos.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/Fotos.h"
#include "core/GravacaoBanco.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "core/CamposTela.h"
#include "core/ClientesRepresentante.h"
#include "db/BrLocale.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "registers/DetalhesFun.h"
#include "registers/FuncBase.h"
#include "registers/CodigosEndereco.h"
#include "partners/Unt_DetalhesEquip.h"
#include "partners/EditorParceiro.h"
#include "partners/GravacaoCliente.h"
#include "partners/TelaRam.h"
#include "partners/Unt_DetalhesAreas.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

TFrm_DetalhesClientes* Frm_DetalhesClientes = nullptr;
// Empty until another module assigns it. MontaBarra tests it once, when the editor is built, to
// enable Button2, so an assignment made later reaches the editors built after it and not one
// already open.
std::function<void(const QVariant&, const QString&)> TFrm_DetalhesClientes::AbreOrcamentosCliente;

namespace {

// More than a caption: AvisoDuplicado compares the window title with this text to tell an
// inclusion from an alteration. A caller that opens the editor for a new client has to set exactly
// this title.
const QString kCaptionInclusaoClientes = QStringLiteral("Inclusão de Clientes");

TRadioGroup* OpcoesCliente(QWidget* pai, const char* nome, const QString& titulo, const QStringList& itens)
{
    auto* g = new TRadioGroup(titulo, itens, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->EmLinha();
    return g;
}

QComboBox* ListaCliente(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

// displayText() keeps the blank places of the mask, which text() leaves out. In a half-typed value
// the digits therefore stay in their positions, and the checks see the same text as the clerk.
QString MascaradoCliente(const QLineEdit* e)
{
    return e->displayText();
}

// The mask's own signs do not count: a date edit that shows just its two slashes is blank, and one
// with a single digit typed is not.
bool MascaraVaziaCliente(const QLineEdit* e)
{
    // Letters count: a CNPJ's first places may hold them.
    return CaracteresCnpj(e->displayText()).isEmpty();
}

// The date of a date mask edit: nothing when blank; an invalid optional when it is no date.
std::optional<QVariant> DataCliente(const QLineEdit* e)
{
    const QString t = e->displayText();
    // A blank date is a valid result that holds a null QVariant, so callers test the optional and
    // not the variant. The save's `!DataCliente(e)` lets a blank date pass and stops at a text
    // that EhData refuses.
    if (MascaraVaziaCliente(e))
        return QVariant();
    if (!EhData(t))
        return std::nullopt;
    return QVariant(TextoParaData(t));
}

// The text of a stored date or time stamp in the regional date form.
QString DataTextoCliente(const Field& f)
{
    if (f.isNull())
        return {};
    const QVariant v = f.value();
    // A time stamp keeps its hours, minutes and seconds; a value of another type is shown as a
    // plain date.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The panel of a kind's page, which a change of kind empties.
QFrame* PainelDoTipoCliente(QWidget* pagina, const char* nome)
{
    // The fields are created inside the frame and not on the page itself, because
    // DbRgTipoClienteClick hands the frame to LimpaPainel. A widget placed directly on the page
    // would keep its content when the kind changes.
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    auto* painel = new QFrame(pagina);
    painel->setObjectName(QString::fromLatin1(nome));
    v->addWidget(painel);
    return painel;
}

// The destination's ICMS indicator, starting at `inicial`.
// The NF-e's final consumer and presence indicator are on a tab of their own: the first tab says so.
QLabel* AvisoOutrosDadosCliente(QWidget* pai)
{
    auto* l = new QLabel(QStringLiteral("\"Consumidor final / Partilha\" e \"Indicador de Presença do Comprador\" da NF-e: "
                                        "aba \"Outros dados\"."),
                         pai);
    l->setWordWrap(true);
    return l;
}

QComboBox* IndIeDestCliente(QWidget* pai, const char* nome, int inicial)
{
    // The items at 0, 1 and 2 stand for the codes 1, 2 and 9. IndIeDestCampoCliente converts by
    // position, so the order here and the list of codes there must change together.
    QComboBox* c = ListaCliente(pai, nome,
                                {QStringLiteral("1=Contribuinte ICMS (informar IE)"), QStringLiteral("2=Contribuinte isento IE"),
                                 QStringLiteral("9=Não Contribuinte, que pode ou não possuir inscrição")});
    c->setCurrentIndex(inicial);
    return c;
}

// The telephones, mail and site of the person's and of the firm's page.
struct ContatosCliente {
    // Each pair holds a reference to an editor's member and the object name for the widget.
    // CriaContatosCliente assigns through the reference, which is how one function fills the
    // person's members on one call and the firm's on another, and why a const struct is enough.
    CampoParceiro<QLineEdit> celular, radio, contato, fone, fone2, fone3, fax, email;
    CampoParceiro<QPushButton> enviar;
    CampoParceiro<QLineEdit> site;
    CampoParceiro<QPushButton> visita;
};

void CriaContatosCliente(QWidget* p, const ContatosCliente& c)
{
    // Creation comes before PoeContatosCliente, which reads the pointers assigned here; laid out
    // first, the rows would receive members that point at nothing yet.
    c.celular.membro = CriaMascaraTela(p, c.celular.nome, "(00) 00000-0000");
    c.radio.membro = EdtParceiro(p, c.radio.nome, 15);
    c.contato.membro = EdtParceiro(p, c.contato.nome, 25);
    c.fone.membro = CriaMascaraTela(p, c.fone.nome, "(00) 0000-0000");
    // The loop runs over copies of the pairs, and that is enough: a copied reference still names
    // the editor's member, so the new edit lands there.
    for (const CampoParceiro<QLineEdit>& e : {c.fone2, c.fone3, c.fax})
        e.membro = EdtParceiro(p, e.nome, 15);
    c.email.membro = EdtParceiro(p, c.email.nome, 50, CaixaParceiro::Minusculas);
    c.enviar.membro = CriaBotaoTela(p, c.enviar.nome, QStringLiteral("Enviar"));
    c.site.membro = EdtParceiro(p, c.site.nome, 40, CaixaParceiro::Minusculas);
    c.visita.membro = CriaBotaoTela(p, c.visita.nome, QStringLiteral("Site"));
}

// Their rows, and a new row after them.
void PoeContatosCliente(TGradeTela& g, const ContatosCliente& c)
{
    g.campo(QStringLiteral("Celular"), c.celular.membro);
    g.campo(QStringLiteral("Rádio"), c.radio.membro);
    g.campo(QStringLiteral("Contato"), c.contato.membro);
    g.campo(QStringLiteral("Telefone 1"), c.fone.membro);
    g.campo(QStringLiteral("Telefone 2"), c.fone2.membro);
    g.campo(QStringLiteral("Telefone 3"), c.fone3.membro);
    g.campo(QStringLiteral("Fax"), c.fax.membro);
    g.campo(QStringLiteral("E-mail"), c.email.membro);
    g.sozinho(c.enviar.membro);
    g.campo(QStringLiteral("Site"), c.site.membro);
    g.sozinho(c.visita.membro);
    g.quebra();
}

// The dates of the client's record at the foot of a kind's page.
struct DatasCliente {
    CampoParceiro<QLabel> cadastro, ultimaCompra, ultimaAtualizacao;
};

void CriaDatasCliente(QWidget* p, const DatasCliente& d)
{
    for (const CampoParceiro<QLabel>& l : {d.cadastro, d.ultimaCompra, d.ultimaAtualizacao})
        l.membro = CriaRotuloTela(p, l.nome);
}

// Their rows, the last of the page.
void PoeDatasCliente(TGradeTela& g, const DatasCliente& d)
{
    g.titulo(QStringLiteral("Outros dados"));
    g.campo(QStringLiteral("Cadastrado em"), d.cadastro.membro);
    g.campo(QStringLiteral("Data da última compra"), d.ultimaCompra.membro);
    g.campo(QStringLiteral("Data da última atualização"), d.ultimaAtualizacao.membro);
    g.fim();
}

// A delivery or billing address of the client: its registrations, the address, its carrier, its
// contacts and its three marks of the address's use.
struct OutroEnderecoCliente {
    CampoParceiro<QLineEdit> cnpj, inscricao, regPol, dataPol, regMex, dataMex;
    EnderecoParceiro endereco;
    CodigoParceiro transportador;
    CampoParceiro<QLineEdit> contato, fone, celular, radio, fax;
    // One character each. All three are created and stored, while a single one is shown;
    // `marcaVisivel` is the index of that one, from 0 to 2.
    CampoParceiro<QLineEdit> marcas[3];
    const char* titulo;
    const char* rotuloMarca;
    int marcaVisivel;       // the one mark shown, under `rotuloMarca`
    int limiteLogradouro;
    // False for the delivery address, whose telephone is then free text of up to 25 characters.
    // True for billing, whose edit takes the mask "(00) 0000-0000" and whose column is declared as
    // MascaraOuNulo.
    bool foneMascarado;
};

void CriaOutroEnderecoCliente(QWidget* p, const OutroEnderecoCliente& o)
{
    o.cnpj.membro = CriaMascaraTela(p, o.cnpj.nome, kMascaraCnpjLivre);
    o.inscricao.membro = EdtParceiro(p, o.inscricao.nome, 18);
    o.regPol.membro = EdtParceiro(p, o.regPol.nome, 15);
    o.dataPol.membro = CriaMascaraTela(p, o.dataPol.nome, "00/00/0000");
    o.regMex.membro = EdtParceiro(p, o.regMex.nome, 15);
    o.dataMex.membro = CriaMascaraTela(p, o.dataMex.nome, "00/00/0000");
    CriaEnderecoParceiro(p, o.endereco, OrdemCepParceiro::AntesDoBairro, o.limiteLogradouro);
    CriaCodigoParceiro(p, o.transportador, kDigitosCodigoFornecedor, CaixaParceiro::Normal);
    o.contato.membro = EdtParceiro(p, o.contato.nome, 25);
    o.fone.membro = o.foneMascarado ? CriaMascaraTela(p, o.fone.nome, "(00) 0000-0000") : EdtParceiro(p, o.fone.nome, 25);
    for (const CampoParceiro<QLineEdit>& e : {o.celular, o.radio, o.fax})
        e.membro = EdtParceiro(p, e.nome, 15);
    // The hidden marks are still needed, because DeclaraCampos ties them to TIPOP1 to TIPOP3 and
    // TIPOPP1 to TIPOPP3: their stored letters are loaded and written back unseen. With
    // `marcaVisivel` 2, marks 0 and 1 are hidden and mark 2 is shown.
    for (int i = 0; i < 3; ++i) {
        o.marcas[i].membro = EdtParceiro(p, o.marcas[i].nome, 1);
        if (i != o.marcaVisivel)
            o.marcas[i].membro->hide();
    }
}

void PoeOutroEnderecoCliente(TGradeTela& g, const OutroEnderecoCliente& o)
{
    g.titulo(QString::fromUtf8(o.titulo));
    g.campo(QStringLiteral("CNPJ"), o.cnpj.membro);
    g.campo(QStringLiteral("Inscrição estadual"), o.inscricao.membro);
    g.campo(QStringLiteral("Reg. Pol."), o.regPol.membro);
    g.campo(QStringLiteral("Data"), o.dataPol.membro);
    g.campo(QStringLiteral("Reg. Mex"), o.regMex.membro);
    g.campo(QStringLiteral("Data"), o.dataMex.membro);
    PoeEnderecoParceiro(g, o.endereco, {1, "UF", o.marcas[o.marcaVisivel].membro, o.rotuloMarca});
    g.codigo(QStringLiteral("Transportador"), o.transportador.edit.membro, o.transportador.botao.membro,
             o.transportador.rotulo.membro, 2, QStringLiteral("Nome / Razão Social"));
    g.campo(QStringLiteral("Contato"), o.contato.membro);
    g.campo(QStringLiteral("Telefone"), o.fone.membro);
    g.campo(QStringLiteral("Celular"), o.celular.membro);
    g.campo(QStringLiteral("Rádio"), o.radio.membro);
    g.campo(QStringLiteral("Fax"), o.fax.membro);
}

// The clients the user may see; none when it could not be read (the error told).
std::optional<RestricaoClientes> RestricaoDoUsuarioCliente()
{
    // Two cases must stay apart for the save: a restriction that was read and is not active lets
    // the client have whichever representative was typed, while one that could not be read gives
    // no value and stops the save.
    try {
        return RestricaoClientes::DoUsuario();
    }
    catch (const std::exception& e) {
        TrataErro(e);
        return std::nullopt;
    }
}

// A group of two choices that stores `primeiro` for the first and `outro` for any other (none
// chosen too); a stored value but `primeiro` shows the second.
CampoTela DuasOpcoesCliente(TRadioGroup* grupo, const char* coluna, const char* primeiro, const char* outro)
{
    // With "A" and "I", a stored "A" shows item 0, and "I" or another text shows item 1. On the
    // way back item 0 gives "A", while item 1, or -1 for no choice, gives "I"; the column
    // therefore receives one of these two texts and no null.
    const QString p = QString::fromLatin1(primeiro);
    const QString o = QString::fromLatin1(outro);
    return CampoProprioTela(
        grupo, coluna, [grupo, p](const QVariant& v) { grupo->setItemIndex(dbvalue::toString(v) == p ? 0 : 1); },
        [grupo, p, o]() -> QVariant { return grupo->ItemIndex() == 0 ? p : o; });
}

// The destination's ICMS indicator: "1" and "2" by the first two items, "9" by the third (and
// shown for any other stored code).
CampoTela IndIeDestCampoCliente(QComboBox* lista)
{
    // The third item has no entry here on purpose of the lookup: "9" is not found, so the index is
    // -1 and item 2 is shown. When read, index 2 lies outside the list and value() falls back to
    // "9"; an index of -1 ends in "9" as well.
    const QStringList codigos{QStringLiteral("1"), QStringLiteral("2")};
    return CampoProprioTela(
        lista, "INDIEDEST",
        [lista, codigos](const QVariant& v) {
            const int i = static_cast<int>(codigos.indexOf(dbvalue::toString(v)));
            lista->setCurrentIndex(i >= 0 ? i : 2);
        },
        [lista, codigos]() -> QVariant { return codigos.value(lista->currentIndex(), QStringLiteral("9")); });
}

// A mask edit written as shown (its literals and blanks), shown through `formata`: a stored text
// may lack the literals.
CampoTela MascaradoCampoCliente(QLineEdit* edit, const char* coluna, QString (*formata)(const QString&))
{
    // What is stored is the displayed text, so a blank edit gives the mask's literals and blanks,
    // not null. A column that must be null when blank needs NuloSeVazioCliente, or a form of
    // FormaCampo that does it. `formata` is applied when showing and not when reading.
    return CampoProprioTela(
        edit, coluna, [edit, formata](const QVariant& v) { edit->setText(formata(dbvalue::toString(v))); },
        [edit]() -> QVariant { return MascaradoCliente(edit); });
}

// The field written null while its mask edit is blank.
CampoTela NuloSeVazioCliente(const CampoTela& campo)
{
    // Found once, when the field is declared. For a widget that is no QLineEdit the cast gives
    // null, and the value is then read in the field's usual way with no test for blank.
    const auto* edit = qobject_cast<const QLineEdit*>(campo.edit);
    return CampoProprioTela(
        campo.edit, campo.coluna, [campo](const QVariant& v) { MostraCampoTela(campo, v); },
        [campo, edit]() -> QVariant { return edit && MascaraVaziaCliente(edit) ? QVariant() : ValorCampoTela(campo); });
}

// An amount the editor shows as zero where the row holds none.
CampoTela ZeroSeNuloCliente(const CampoTela& campo)
{
    // The null is replaced just for showing. Reading returns what the edit holds, so a client
    // whose column was null is written back with the value of the zero shown, even when the clerk
    // did not touch it.
    return CampoProprioTela(
        campo.edit, campo.coluna, [campo](const QVariant& v) { MostraCampoTela(campo, v.isNull() ? QVariant(0.0) : v); },
        [campo]() -> QVariant { return ValorCampoTela(campo); });
}

// A field of the complement row that, where the row holds nothing, keeps what the client row showed.
CampoTela SeTemCliente(const CampoTela& campo)
{
    // This works through the order of loading: PreencheDaLista first shows DATAP1 of the client
    // row in Dtp_DataPol and then the complement row. A null DATA1 leaves that earlier date on the
    // screen, and the next save writes it into DATA1.
    return CampoProprioTela(
        campo.edit, campo.coluna,
        [campo](const QVariant& v) {
            if (!v.isNull())
                MostraCampoTela(campo, v);
        },
        [campo]() -> QVariant { return ValorCampoTela(campo); });
}

// The person's and the firm's page each hold their own field of a column (SoQuandoTela of the
// kind): the fill shows the fields of the kind's page and the common ones, the other page stays as
// it was (the kind of an altered client does not change).
void PreencheDoTipoCliente(const QList<CampoTela>& campos, Query& linha)
{
    // A field without `escreve` belongs to both kinds. The condition is asked at each turn and not
    // beforehand, since it reads DbRgTipoCliente, which the first entry of `campos_` has just set
    // from the row being shown.
    for (const CampoTela& c : campos)
        if (!c.escreve || c.escreve())
            MostraCampoTela(c, linha.fieldByName(QString::fromLatin1(c.coluna)).value());
}

// Each column once: of a column's fields on both pages, the one of the kind's page; the other
// kind's own columns null.
ValoresCadastro ValoresDoTipoCliente(const QList<CampoTela>& campos)
{
    ValoresCadastro valores;
    // Take NOME with a firm chosen: Edt_nome comes first and may not write, so the column enters
    // as null; Edt_Nome2 then finds the entry and puts its text there. With a person chosen, the
    // first field fills the column and the second leaves it alone. CPF has a single field, so for
    // a firm it stays in the list as null.
    for (const CampoTela& c : campos) {
        const QString coluna = QString::fromLatin1(c.coluna);
        const bool escreve = !c.escreve || c.escreve();
        // The comparison is case sensitive: both pages must spell a column's name alike, or it
        // would enter the list twice.
        const auto ja = std::find_if(valores.begin(), valores.end(), [&](const auto& v) { return v.first == coluna; });
        if (ja == valores.end())
            valores.append({coluna, escreve ? ValorCampoTela(c) : QVariant()});
        else if (escreve)
            ja->second = ValorCampoTela(c);
    }
    return valores;
}

} // namespace

// ------------------------------------------------------------------ construction

TFrm_DetalhesClientes::TFrm_DetalhesClientes(QWidget* parent) : TEditorParceiro(parent, "Frm_DetalhesClientes")
{
    DbRgTipoCliente = OpcoesCliente(this, "DbRgTipoCliente", QString(),
                                    {QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica")});
    layout_->addWidget(DbRgTipoCliente);
    const QList<QRadioButton*> tipos = DbRgTipoCliente->findChildren<QRadioButton*>();
    // The item's index is taken from the order of the buttons. QRadioButton sends `clicked` for
    // the user's action and not when the program checks a button, so loading a client does not
    // bring up the question of DbRgTipoClienteClick.
    for (int i = 0; i < tipos.size(); ++i)
        connect(tipos[i], &QRadioButton::clicked, this, [this, i] { DbRgTipoClienteClick(i); });

    CriaPaginas();
    // Behind the pages: takes the focus at the start of a save.
    Edt_Focus = new QLineEdit(this);
    Edt_Focus->setObjectName(QStringLiteral("Edt_Focus"));
    // One pixel in size and beneath the other widgets, but not hidden: Qt gives no focus to a
    // hidden widget, and the save depends on moving the focus here to make the field being typed
    // run its exit check.
    Edt_Focus->setFixedSize(1, 1);
    Edt_Focus->move(0, 0);
    Edt_Focus->lower();

    // All the pages are built before DeclaraCampos and the lists further down, which copy the
    // widget pointers as they stand. A page built later would leave unset pointers in those lists.
    MontaPessoaFisica();
    MontaPessoaJuridica();
    MontaEnderecos();
    MontaOutrosDados();
    MontaOutrasPaginas();
    MontaBarra();
    layout_->addWidget(Panel1);
    DeclaraCampos();

    // The edits that take only digits and backspace, and the amounts.
    for (QLineEdit* e : {Edt_BaiRes, Edt_CidRes, Edt_BaiRes2, Edt_CidRes2, Edt_baiEntr, Edt_CidEntr, Edt_BaiCob, Edt_CidCob,
                         Dtp_DataPol, Dtp_DataMex, Dtp_DataPol1, Dtp_DataMex1, Edt_Transportador, Edt_Transportador1,
                         Edt_Transportador2})
        e->setProperty(kSoDigitos, true);
    for (QLineEdit* e : {Edt_LimCred, Edt_LimCred2, Edt_Desconto, Edt_Icms})
        FiltroNumerico(e);
    // These three lists steer SaidaDeCampo: leaving a code refreshes the descriptions, leaving a
    // CEP checks it, and leaving one of the registration dates clears a text that is no date. A
    // new code edit that is missing here gets no check when it is left, although DescricoesF2 may
    // still look at it later.
    codigos_ = {Edt_EstRes,   Edt_EstRes2, Edt_EstEntr, Edt_EstCob, Edt_BaiRes,  Edt_BaiRes2,        Edt_baiEntr,
                Edt_BaiCob,   Edt_CidRes,  Edt_CidRes2, Edt_CidEntr, Edt_CidCob, Edt_CdArea,         Edt_CdCom,
                Edt_CdCom1,   Edt_CdCom2,  Edt_CdMpg,   Edt_CdLoja, Edt_cla,     Edt_CdRat,          Edt_Fp,
                Edt_Transportador, Edt_Transportador1, Edt_Transportador2};
    cepCampos_ = {Edt_CepRes, Edt_CepRes2, Edt_CepEntr, Edt_CepCob};
    datasRegistro_ = {Dtp_DataPol, Dtp_DataMex, Dtp_DataPol1, Dtp_DataMex1};
    VigiaCampos();
    resize(828, 581);
}

TFrm_DetalhesClientes::~TFrm_DetalhesClientes()
{
    // AbreBuscaClientes puts another editor in this global while one may be open, so an editor
    // clears it only if it is still the one named there.
    if (Frm_DetalhesClientes == this)
        Frm_DetalhesClientes = nullptr;
}

QString TFrm_DetalhesClientes::CodigoDoTipo() const
{
    // Index 1 reads the firm's label and the others the person's. With no kind chosen (-1) the
    // answer comes from LblCodigo, which PreparaInclusao has emptied for a new client.
    return (DbRgTipoCliente->ItemIndex() == 1 ? LblCodigo2 : LblCodigo)->text().trimmed();
}

QVariant TFrm_DetalhesClientes::CodigoCliente() const
{
    return InteiroParceiro(CodigoDoTipo());
}

// The stored trade name goes before the typed one, so consultations opened from here carry the
// name the client is registered under. The text on the page serves when there is no code yet, when
// the lookup fails or when the stored name is empty.
QString TFrm_DetalhesClientes::FantasiaCliente() const
{
    const QVariant codigo = CodigoCliente();
    QString fantasia;
    protegido([&] {
        if (!codigo.isNull())
            fantasia = BuscaCampoNumerico(QStringLiteral("FANTASIA"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"),
                                          DmQuiroval->DbQuiroval, codigo.toString());
    });
    if (fantasia.isEmpty())
        fantasia = (DbRgTipoCliente->ItemIndex() == 1 ? Edt_fantasia : Edt_fantasia2)->text().trimmed();
    return fantasia;
}

// Works in two passes: the widgets are created first, and then the grid receives them row by row.
// The tables of the address, the contacts and the dates can be local, since they hold references
// to the editor's members and the widgets outlive them.
void TFrm_DetalhesClientes::MontaPessoaFisica()
{
    QWidget* p = PnlPessoaFisica =
        PainelDoTipoCliente(NovaPagina(TsPessoaFisica, "TsPessoaFisica", QStringLiteral("Pessoa Física   ")), "PnlPessoaFisica");
    LblCodigo = CriaRotuloTela(p, "LblCodigo");
    Edt_Cpf = CriaMascaraTela(p, "Edt_Cpf", "000.000.000-00");
    Edt_nome = EdtParceiro(p, "Edt_nome", 62);
    Edt_fantasia2 = EdtParceiro(p, "Edt_fantasia2", 62);
    Edt_LimCred = EdtParceiro(p, "Edt_LimCred", 18, CaixaParceiro::Normal);
    Edt_Identidade = EdtParceiro(p, "Edt_Identidade", 15);
    Edt_DtEmis = CriaMascaraTela(p, "Edt_DtEmis", "00/00/0000");
    Edt_Nascimento = CriaMascaraTela(p, "Edt_Nascimento", "00/00/0000");
    const EnderecoParceiro endereco = {
        {Edt_LograF, "Edt_LograF"}, {Edt_EndRes, "Edt_EndRes"}, {Edt_NumeroF, "Edt_NumeroF"},
        {Edt_Complementof, "Edt_Complementof"}, {Edt_CepRes, "Edt_CepRes"},
        {{Edt_BaiRes, "Edt_BaiRes"}, {BtnBaiRes, "BtnBaiRes"}, {LblBaiRes, "LblBaiRes"}},
        {{Edt_CidRes, "Edt_CidRes"}, {BtnCidRes, "BtnCidRes"}, {LblCidRes, "LblCidRes"}},
        {{Edt_EstRes, "Edt_EstRes"}, {BtnEstRes, "BtnEstRes"}, {LblUfRes, "LblUfRes"}}};
    // The same table goes to CriaEnderecoParceiro here and to PoeEnderecoParceiro below. The first
    // call fills the members and the second reads them, so the two cannot change places.
    CriaEnderecoParceiro(p, endereco, OrdemCepParceiro::AntesDoBairro);
    const ContatosCliente contatos = {
        {Edt_Celres, "Edt_Celres"}, {Edt_Radio1, "Edt_Radio1"}, {Edt_ContRes, "Edt_ContRes"}, {Edt_Foneres, "Edt_Foneres"},
        {edt_FONE20A, "edt_FONE20A"}, {Edt_FONE21A, "Edt_FONE21A"}, {Edt_FaxRes, "Edt_FaxRes"}, {Edt_Email, "Edt_Email"},
        {BtnEnviar, "BtnEnviar"}, {Edt_Http, "Edt_Http"}, {BtnSite, "BtnSite"}};
    CriaContatosCliente(p, contatos);
    RgStatus = OpcoesCliente(p, "RgStatus", QStringLiteral("Status"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    Rg_Sexo = OpcoesCliente(p, "Rg_Sexo", QStringLiteral("Sexo"), {QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    // Item 1 is "2=Contribuinte isento IE". PreparaInclusao moves a new person to item 2, "9=Não
    // Contribuinte"; the value set here lasts in an editor opened without that call.
    Cbx_IndIeDest1 = IndIeDestCliente(p, "Cbx_IndIeDest1", 1);
    const DatasCliente datas = {{LblDtCadastro, "LblDtCadastro"}, {LblUltCompra, "LblUltCompra"}, {LblUltAtual, "LblUltAtual"}};
    CriaDatasCliente(p, datas);

    TGradeTela g(p, 3, 2, 70);
    g.campo(QStringLiteral("Código"), LblCodigo);
    g.titulo(QStringLiteral("Identificação"));
    g.campo(QStringLiteral("CPF"), Edt_Cpf);
    g.campo(QStringLiteral("Cliente"), Edt_nome, 2);
    g.campo(QStringLiteral("Nome fantasia"), Edt_fantasia2, 2);
    g.campo(QStringLiteral("Limite de crédito"), Edt_LimCred);
    g.campo(QStringLiteral("Identidade nº"), Edt_Identidade);
    g.campo(QStringLiteral("Data de emissão"), Edt_DtEmis);
    g.campo(QStringLiteral("Data de nascimento"), Edt_Nascimento);
    g.titulo(QStringLiteral("Endereço residencial"));
    PoeEnderecoParceiro(g, endereco);
    PoeContatosCliente(g, contatos);
    g.sozinho(RgStatus);
    g.sozinho(Rg_Sexo);
    g.sozinho(Cbx_IndIeDest1);
    PoeDatasCliente(g, datas);    g.sozinho(AvisoOutrosDadosCliente(p), 3);
}

void TFrm_DetalhesClientes::MontaPessoaJuridica()
{
    QWidget* p = PnlPessoaJuridica = PainelDoTipoCliente(
        NovaPagina(TsPessoaJuridica, "TsPessoaJuridica", QStringLiteral("Pessoa Jurídica   ")), "PnlPessoaJuridica");
    LblCodigo2 = CriaRotuloTela(p, "LblCodigo2");
    Edt_Cgc = CriaMascaraTela(p, "Edt_Cgc", kMascaraCnpjLivre);
    Btn_ConsultaCNPJReceita = CriaBotaoTela(p, "Btn_ConsultaCNPJReceita", QStringLiteral("Consulta CNPJ Receita"));
    Edt_Nome2 = EdtParceiro(p, "Edt_Nome2", 62);
    Edt_fantasia = EdtParceiro(p, "Edt_fantasia", 62);
    Edt_LimCred2 = EdtParceiro(p, "Edt_LimCred2", 18, CaixaParceiro::Normal);
    Edt_InscEst = EdtParceiro(p, "Edt_InscEst", 18);
    Edt_InscMun = EdtParceiro(p, "Edt_InscMun", 18);
    Cbx_IndIeDest = IndIeDestCliente(p, "Cbx_IndIeDest", 0);
    const EnderecoParceiro endereco = {
        {Edt_Lograj, "Edt_Lograj"}, {Edt_EndRes2, "Edt_EndRes2"}, {Edt_Numeroj, "Edt_Numeroj"},
        {Edt_Complementoj, "Edt_Complementoj"}, {Edt_CepRes2, "Edt_CepRes2"},
        {{Edt_BaiRes2, "Edt_BaiRes2"}, {BtnBaiJur, "BtnBaiJur"}, {LblBaiJur, "LblBaiJur"}},
        {{Edt_CidRes2, "Edt_CidRes2"}, {BtnCidJur, "BtnCidJur"}, {LblCidJur, "LblCidJur"}},
        {{Edt_EstRes2, "Edt_EstRes2"}, {BtnEstJur, "BtnEstJur"}, {LblUfJur, "LblUfJur"}}};
    CriaEnderecoParceiro(p, endereco, OrdemCepParceiro::AntesDoBairro);
    const ContatosCliente contatos = {
        {Edt_CelRes2, "Edt_CelRes2"}, {Edt_Radio2, "Edt_Radio2"}, {Edt_ContRes2, "Edt_ContRes2"},
        {Edt_Foneres2, "Edt_Foneres2"}, {Edt_fONE20, "Edt_fONE20"}, {edt_FONE21, "edt_FONE21"}, {Edt_FaxRes2, "Edt_FaxRes2"},
        {Edt_Email2, "Edt_Email2"}, {BtnEnviar2, "BtnEnviar2"}, {Edt_Http2, "Edt_Http2"}, {BtnSite2, "BtnSite2"}};
    CriaContatosCliente(p, contatos);
    RgStatus2 = OpcoesCliente(p, "RgStatus2", QStringLiteral("Status"), {QStringLiteral("Ativo"), QStringLiteral("Inativo")});
    RgSuframa = OpcoesCliente(p, "RgSuframa", QStringLiteral("Suframa"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    // Starts at "Não", which is read as "N"; a firm that benefits has to be marked by the clerk.
    RgSuframa->setItemIndex(1);
    Edt_Iest = EdtParceiro(p, "Edt_Iest", 14);
    Edt_Suframa = EdtParceiro(p, "Edt_Suframa", 12);
    // Both edits stay hidden but are declared for IEST and CODSUFRAMA in DeclaraCampos, so a
    // firm's stored texts are loaded into them and go back with the save. Without the widgets
    // those two columns would drop out of the list.
    Edt_Iest->hide();
    Edt_Suframa->hide();
    const DatasCliente datas = {{LblDtCadastro2, "LblDtCadastro2"}, {LblUltCompra2, "LblUltCompra2"},
                                {LblUltAtual2, "LblUltAtual2"}};
    CriaDatasCliente(p, datas);

    TGradeTela g(p, 3, 2, 70);
    g.campo(QStringLiteral("Código"), LblCodigo2);
    g.titulo(QStringLiteral("Identificação"));
    g.campo(QStringLiteral("CNPJ"), Edt_Cgc);
    g.sozinho(Btn_ConsultaCNPJReceita);
    g.quebra();
    g.campo(QStringLiteral("Razão Social"), Edt_Nome2, 2);
    g.campo(QStringLiteral("Nome fantasia"), Edt_fantasia, 2);
    g.campo(QStringLiteral("Limite de crédito"), Edt_LimCred2);
    g.campo(QStringLiteral("Inscrição estadual"), Edt_InscEst);
    g.campo(QStringLiteral("Inscrição municipal"), Edt_InscMun);
    g.sozinho(Cbx_IndIeDest);
    g.titulo(QStringLiteral("Endereço da empresa"));
    PoeEnderecoParceiro(g, endereco);
    PoeContatosCliente(g, contatos);
    g.sozinho(RgStatus2);
    g.sozinho(RgSuframa);
    PoeDatasCliente(g, datas);    g.sozinho(AvisoOutrosDadosCliente(p), 3);
}

void TFrm_DetalhesClientes::MontaEnderecos()
{
    QWidget* p = NovaPagina(TsEnderecos, "TsEnderecos", QStringLiteral("Outros endereços   "));

    // The braces follow the order of the members of OutroEnderecoCliente. Most entries are pairs
    // of the same type, so two of them swapped would still compile and would show one field under
    // the other's label. After the titles come the visible mark (2 is Edt_Tipop3), the limit of
    // the street type and whether the telephone is masked.
    const OutroEnderecoCliente entrega = {
        {Edt_Cgc1, "Edt_Cgc1"}, {Edt_InscEst1, "Edt_InscEst1"}, {Edt_RegPol, "Edt_RegPol"}, {Dtp_DataPol, "Dtp_DataPol"},
        {Edt_RegMex, "Edt_RegMex"}, {Dtp_DataMex, "Dtp_DataMex"},
        {{edt_lograentr, "edt_lograentr"}, {Edt_EndEntr, "Edt_EndEntr"}, {edt_numeroentr, "edt_numeroentr"},
         {edt_complementoentr, "edt_complementoentr"}, {Edt_CepEntr, "Edt_CepEntr"},
         {{Edt_baiEntr, "Edt_baiEntr"}, {BtnBaiOutro1, "BtnBaiOutro1"}, {LblBaiOutros1, "LblBaiOutros1"}},
         {{Edt_CidEntr, "Edt_CidEntr"}, {BtnCidOutro1, "BtnCidOutro1"}, {LblCidadeOutros1, "LblCidadeOutros1"}},
         {{Edt_EstEntr, "Edt_EstEntr"}, {BtnEstOutro1, "BtnEstOutro1"}, {LblUfOutros1, "LblUfOutros1"}}},
        {{Edt_Transportador1, "Edt_Transportador1"}, {BitBtn7, "BitBtn7"}, {Lblnome1, "Lblnome1"}},
        {Edt_ContEntr, "Edt_ContEntr"}, {Edt_FoneEntr, "Edt_FoneEntr"}, {Edt_CelEntr, "Edt_CelEntr"},
        {Edt_Radio3, "Edt_Radio3"}, {Edt_FaxEntr, "Edt_FaxEntr"},
        {{Edt_Tipop1, "Edt_Tipop1"}, {Edt_Tipop2, "Edt_Tipop2"}, {Edt_Tipop3, "Edt_Tipop3"}},
        "Endereço entrega", "Entrega", 2,
        // The delivery street type and telephone also go into COMPLCLI, whose columns are narrower
        // (and where the telephone is no mask).
        10, false};
    CriaOutroEnderecoCliente(p, entrega);
    // The billing group differs in its last values: mark 1, Edt_Tipopp2, is the visible one, the
    // street type takes 12 characters instead of 10, and the telephone is masked.
    const OutroEnderecoCliente cobranca = {
        {Edt_Cgc2, "Edt_Cgc2"}, {Edt_Inscest2, "Edt_Inscest2"}, {Edt_RegPol1, "Edt_RegPol1"}, {Dtp_DataPol1, "Dtp_DataPol1"},
        {Edt_RegMex1, "Edt_RegMex1"}, {Dtp_DataMex1, "Dtp_DataMex1"},
        {{Edt_LograCob, "Edt_LograCob"}, {Edt_EndCob, "Edt_EndCob"}, {Edt_numeroCob, "Edt_numeroCob"},
         {Edt_ComplementoCob, "Edt_ComplementoCob"}, {Edt_CepCob, "Edt_CepCob"},
         {{Edt_BaiCob, "Edt_BaiCob"}, {BtnBaiOutro2, "BtnBaiOutro2"}, {LblBaiOutros2, "LblBaiOutros2"}},
         {{Edt_CidCob, "Edt_CidCob"}, {BtnCidOutro2, "BtnCidOutro2"}, {LblCidadeOutros2, "LblCidadeOutros2"}},
         {{Edt_EstCob, "Edt_EstCob"}, {BtnEstOutro2, "BtnEstOutro2"}, {LblUfOutros2, "LblUfOutros2"}}},
        {{Edt_Transportador2, "Edt_Transportador2"}, {BitBtn8, "BitBtn8"}, {lblnome2, "lblnome2"}},
        {Edt_ContCob, "Edt_ContCob"}, {Edt_FoneCob, "Edt_FoneCob"}, {Edt_CelCob, "Edt_CelCob"},
        {Edt_Radio4, "Edt_Radio4"}, {Edt_FaxCob, "Edt_FaxCob"},
        {{Edt_Tipopp1, "Edt_Tipopp1"}, {Edt_Tipopp2, "Edt_Tipopp2"}, {Edt_Tipopp3, "Edt_Tipopp3"}},
        "Endereço cobrança", "Cobrança", 1, 12, true};
    CriaOutroEnderecoCliente(p, cobranca);

    TGradeTela g(p, 3, 2, 70);
    PoeOutroEnderecoCliente(g, entrega);
    PoeOutroEnderecoCliente(g, cobranca);
    g.fim();
}

void TFrm_DetalhesClientes::MontaOutrosDados()
{
    QWidget* p = NovaPagina(TsOutrosDados, "TsOutrosDados", QStringLiteral("Outros dados   "));
    // Each control is created as it is laid out, in the order Enter goes through them.
    TGradeTela g(p, 3, 2, 70);
    // The helpers receive a pair built on the spot at each call. That is enough to keep the
    // widget, because the assignment goes through the pair's reference into the editor's own
    // member.
    const auto texto = [&](const char* rotulo, const CampoParceiro<QLineEdit>& c, int limite, int vao = 1) {
        c.membro = EdtParceiro(p, c.nome, limite);
        g.campo(QString::fromUtf8(rotulo), c.membro, vao);
    };
    const auto mascara = [&](const char* rotulo, const CampoParceiro<QLineEdit>& c, const char* formato) {
        c.membro = CriaMascaraTela(p, c.nome, formato);
        g.campo(QString::fromUtf8(rotulo), c.membro);
    };
    g.titulo(QStringLiteral("Outros Contatos"));
    texto("Contato", {Edt_Contato1, "Edt_Contato1"}, 20);
    texto("Telefone", {Edt_telef1, "Edt_telef1"}, 20);
    g.quebra();
    texto("Contato", {Edt_Contato2, "Edt_Contato2"}, 20);
    texto("Telefone", {Edt_Telef2, "Edt_Telef2"}, 20);
    g.titulo(QStringLiteral("Referências comerciais"));
    const struct {
        CampoParceiro<QLineEdit> empresa, contato, telefone;
    } referencias[] = {{{Edt_Ref1, "Edt_Ref1"}, {Edt_Contato3, "Edt_Contato3"}, {Edt_Telef3, "Edt_Telef3"}},
                       {{Edt_Ref2, "Edt_Ref2"}, {Edt_Contato4, "Edt_Contato4"}, {Edt_Telef4, "Edt_Telef4"}}};
    for (const auto& r : referencias) {
        texto("Empresa", r.empresa, 40);
        texto("Contato", r.contato, 20);
        texto("Telefone", r.telefone, 20);
    }
    g.titulo(QStringLiteral("Dados do proprietário"));
    const struct {
        const char* rotulo;
        CampoParceiro<QLineEdit> nome, aniversario, celular;
    } proprietarios[] = {{"1º Proprietário", {Edt_Propriet1, "Edt_Propriet1"}, {Edt_Aniver1, "Edt_Aniver1"}, {Edt_Fone1, "Edt_Fone1"}},
                         {"2º Proprietário", {Edt_Propriet2, "Edt_Propriet2"}, {Edt_Aniver2, "Edt_Aniver2"}, {Edt_Fone2, "Edt_Fone2"}},
                         {"3º Proprietário", {Edt_Propriet3, "Edt_Propriet3"}, {Edt_Aniver3, "Edt_Aniver3"}, {Edt_Fone3, "Edt_Fone3"}}};
    for (const auto& o : proprietarios) {
        texto(o.rotulo, o.nome, 30);
        // Day and month without a year. MascaradoCampoCliente stores the text as shown and passes
        // a stored one through FormataDiaMes, so a value kept without the slash still fits the
        // mask.
        mascara("Aniversário", o.aniversario, "00/00");
        mascara("Celular", o.celular, "(00) 00000-0000");
    }
    CbOperacaoNfe = ListaCliente(p, "CbOperacaoNfe",
                                 {QStringLiteral("0-Não se aplica (complementar ou ajuste)"), QStringLiteral("1-Operação presencial"),
                                  QStringLiteral("2-Não presencial, internet"), QStringLiteral("3-Não presencial, teleatendimento"),
                                  QStringLiteral("9-Não presencial, outros")});
    // Item 3 begins with "3", and that first character is what INDPRES receives. PreparaInclusao
    // moves a new client to item 1, so this start shows in an editor opened without that call.
    CbOperacaoNfe->setCurrentIndex(3);
    g.campo(QStringLiteral("Indicador de Presença do Comprador"), CbOperacaoNfe, 2);
    RgConsumidor = OpcoesCliente(p, "RgConsumidor", QStringLiteral("Consumidor final / Partilha"),
                                 {QStringLiteral("Sim"), QStringLiteral("Não")});
    RgConsumidor->setItemIndex(0);
    g.sozinho(RgConsumidor);
    // Raised by a click and not by setItemIndex, so the values the program sets do not count as a
    // choice. PropoeContribuinte reads it and leaves the group alone once the clerk has decided.
    for (QRadioButton* b : RgConsumidor->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { consumidorEscolhido_ = true; });
    g.titulo(QStringLiteral("Dados complementares"));
    const auto codigo = [&](const char* rotulo, const CodigoParceiro& c, int limite) {
        CriaCodigoParceiro(p, c, limite);
        g.codigo(QString::fromUtf8(rotulo), c.edit.membro, c.botao.membro, c.rotulo.membro);
    };
    codigo("Área de vendas", {{Edt_CdArea, "Edt_CdArea"}, {BtnArea, "BtnArea"}, {LblArea, "LblArea"}}, 3);
    codigo("Representante 1", {{Edt_CdCom, "Edt_CdCom"}, {BtnComis, "BtnComis"}, {LblComis, "LblComis"}}, 3);
    codigo("Representante 2", {{Edt_CdCom1, "Edt_CdCom1"}, {BitBtn5, "BitBtn5"}, {LblComis1, "LblComis1"}}, 3);
    codigo("Representante 3", {{Edt_CdCom2, "Edt_CdCom2"}, {BitBtn6, "BitBtn6"}, {LblComis2, "LblComis2"}}, 3);
    codigo("Meio de pagamento", {{Edt_CdMpg, "Edt_CdMpg"}, {BitBtn1, "BitBtn1"}, {LblMpg, "LblMpg"}}, 3);
    codigo("Forma de pagamento", {{Edt_Fp, "Edt_Fp"}, {BitBtn9, "BitBtn9"}, {lblfpg, "lblfpg"}}, 3);
    codigo("Ramo de atividade", {{Edt_CdRat, "Edt_CdRat"}, {BitBtn3, "BitBtn3"}, {LblRamo, "LblRamo"}}, 3);
    codigo("Empresa", {{Edt_CdLoja, "Edt_CdLoja"}, {BitBtn2, "BitBtn2"}, {LblLocal, "LblLocal"}}, 3);
    QStringList precos;
    // The item at index i is price list i + 1. The CDPRECO field of DeclaraCampos makes the same
    // shift and accepts numbers up to 15, so a longer list has to be changed in both places.
    for (int i = 1; i <= 15; ++i)
        precos << QStringLiteral("Preço Venda %1").arg(i);
    Cbx_Preco = ListaCliente(p, "Cbx_Preco", precos);
    Cbx_Preco->setCurrentIndex(-1);
    g.sozinho(Cbx_Preco);
    texto("Observação para vendas", {Edt_ObsCli, "Edt_ObsCli"}, 80, 2);
    codigo("Classificação do cliente", {{Edt_cla, "Edt_cla"}, {BitBtn4, "BitBtn4"}, {lblcla, "lblcla"}}, 10);
    Edt_Icms = EdtParceiro(p, "Edt_Icms", 14, CaixaParceiro::Normal);
    g.campo(QStringLiteral("ICMS %"), Edt_Icms);
    Edt_Desconto = EdtParceiro(p, "Edt_Desconto", 9, CaixaParceiro::Normal);
    g.campo(QStringLiteral("Desconto %"), Edt_Desconto);
    g.fim();
    // The store and the price column travel unchanged with the client.
    for (QWidget* w : {static_cast<QWidget*>(Edt_CdLoja), static_cast<QWidget*>(BitBtn2), static_cast<QWidget*>(LblLocal),
                       static_cast<QWidget*>(Cbx_Preco)})
        w->hide();
    BitBtn2->setEnabled(false);
}

void TFrm_DetalhesClientes::MontaOutrasPaginas()
{
    NovaPagina(TsObs, "TsObs", QStringLiteral("Observações   "));
    auto* vo = new QVBoxLayout(TsObs);
    Edt_Obs = new QPlainTextEdit(TsObs);
    Edt_Obs->setObjectName(QStringLiteral("Edt_Obs"));
    vo->addWidget(Edt_Obs);

    NovaPagina(TsProdutos, "TsProdutos", QStringLiteral("Produtos   "));
    auto* vp = new QVBoxLayout(TsProdutos);
    Label102 = new QLabel(TsProdutos);
    Label102->setObjectName(QStringLiteral("Label102"));
    vp->addWidget(Label102);
    Dbg_Grid = new QTableView(TsProdutos);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    vp->addWidget(Dbg_Grid, 1);
    // Without a data module these two stay null and the page keeps an empty grid.
    // ProdutosDoCliente, FechaTabelas and TFrameBase1TbExcluirClick test Qr_ProdCli before they
    // use it.
    Qr_ProdCli = nullptr;
    ModeloProdCli = nullptr;
    if (DmQuiroval) {
        // The editor has a query of its own for the products, as its child, so it is freed with
        // the window and does not disturb the cursors that other windows share in the data module.
        Qr_ProdCli = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
        Qr_ProdCli->setObjectName(QStringLiteral("Qr_ProdCli"));
        ModeloProdCli = new DataSetModel(Qr_ProdCli, this);
        ModeloProdCli->setColumns({QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC")},
                                  {QStringLiteral("Código"), QStringLiteral("Descrição")});
        ModeloProdCli->bindView(Dbg_Grid);
    }
    auto* hp = new QHBoxLayout;
    // The client's products: "Incluir" opens their dialog once the client is saved, "Excluir"
    // deletes the current one.
    BtnIncluirProduto = CriaBotaoTela(TsProdutos, "BtnIncluirProduto", QStringLiteral("Incluir"));
    BtnExcluirProduto = CriaBotaoTela(TsProdutos, "BtnExcluirProduto", QStringLiteral("Excluir"));
    hp->addWidget(BtnIncluirProduto);
    hp->addWidget(BtnExcluirProduto);
    hp->addStretch();
    vp->addLayout(hp);

    NovaPagina(TabSheet1, "TabSheet1", QStringLiteral("Foto   "));
    auto* vf = new QVBoxLayout(TabSheet1);
    auto* hf = new QHBoxLayout;
    hf->addWidget(new QLabel(QStringLiteral("Caminho da foto"), TabSheet1));
    Edt_CaminhoFoto = EdtParceiro(TabSheet1, "Edt_CaminhoFoto", 100, CaixaParceiro::Normal);
    hf->addWidget(Edt_CaminhoFoto, 1);
    BtnFoto = CriaBotaoTela(TabSheet1, "BtnFoto", QStringLiteral("..."));
    hf->addWidget(BtnFoto);
    vf->addLayout(hf);
    Image31 = new QLabel(TabSheet1);
    Image31->setObjectName(QStringLiteral("Image31"));
    Image31->setMinimumSize(300, 300);
    Image31->setAlignment(Qt::AlignCenter);
    vf->addWidget(Image31, 1);
    connect(BtnFoto, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnFotoClick);

    QWidget* p = NovaPagina(TabSheet2, "TabSheet2", QStringLiteral("Veículo / Frete / E-mails   "));
    Edt_Veiculo = EdtParceiro(p, "Edt_Veiculo", 15);
    Edt_Placa = EdtParceiro(p, "Edt_Placa", 8);
    RgFrete = OpcoesCliente(p, "RgFrete", QStringLiteral("Frete"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    RGCIFFOB = OpcoesCliente(p, "RGCIFFOB", QStringLiteral("Tipo de frete"),
                             {QStringLiteral("CIF"), QStringLiteral("FOB"), QStringLiteral("Nenhum")});
    // Item 2 is "Nenhum", so a client for whom nothing was chosen stores "N" and not an empty
    // freight type.
    RGCIFFOB->setItemIndex(2);
    RGREDESPACHO = OpcoesCliente(p, "RGREDESPACHO", QStringLiteral("Redespacho"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    CriaCodigoParceiro(p, {{Edt_Transportador, "Edt_Transportador"}, {BtnTransp, "BtnTransp"}, {LblNome, "LblNome"}},
                       kDigitosCodigoFornecedor, CaixaParceiro::Normal);
    Edt_Dias = EdtParceiro(p, "Edt_Dias", 2);

    TGradeTela g(p, 3, 2, 70);
    g.campo(QStringLiteral("Modelo do veículo"), Edt_Veiculo);
    g.campo(QStringLiteral("Placa"), Edt_Placa);
    g.quebra();
    g.sozinho(RgFrete);
    g.sozinho(RGCIFFOB);
    g.sozinho(RGREDESPACHO);
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BtnTransp, LblNome, 2, QStringLiteral("Nome / Razão Social"));
    g.campo(QStringLiteral("Forma de pagamento (Nº DE DIAS)"), Edt_Dias);
    // The e-mails, each with its button and its contact; the first one is the NF-e's XML's.
    g.titulo(QStringLiteral("E-mails"));
    // The limit travels with each row because the first address takes 85 characters and the other
    // four take 50. The rows are created and laid out in this order.
    const struct {
        const char* rotulo;
        int limite;
        CampoParceiro<QLineEdit> email;
        CampoParceiro<QPushButton> botao;
        CampoParceiro<QLineEdit> contato;
    } emails[] = {{"E-mail do XML Nf-e 4.0 (85 posicoes)", 85, {Edt_EmaiL4, "Edt_EmaiL4"}, {btn1, "btn1"}, {Edt_Campoe1, "Edt_Campoe1"}},
                  {"E-mail", 50, {Edt_Email5, "Edt_Email5"}, {btn2, "btn2"}, {edt_campoe2, "edt_campoe2"}},
                  {"E-mail", 50, {Edt_Email6, "Edt_Email6"}, {btn3, "btn3"}, {edt_campoe3, "edt_campoe3"}},
                  {"E-mail", 50, {Edt_Email7, "Edt_Email7"}, {BitBtn10, "BitBtn10"}, {edt_campoe4, "edt_campoe4"}},
                  {"E-mail", 50, {Edt_Email8, "Edt_Email8"}, {BitBtn11, "BitBtn11"}, {edt_campoe5, "edt_campoe5"}}};
    for (const auto& e : emails) {
        e.email.membro = EdtParceiro(p, e.email.nome, e.limite, CaixaParceiro::Minusculas);
        e.botao.membro = CriaBotaoTela(p, e.botao.nome, QStringLiteral("Enviar"));
        e.contato.membro = EdtParceiro(p, e.contato.nome, 15);
        g.campo(QString::fromUtf8(e.rotulo), e.email.membro);
        g.sozinho(e.botao.membro);
        g.campo(QStringLiteral("Contato"), e.contato.membro);
    }
    g.fim();
}

void TFrm_DetalhesClientes::MontaBarra()
{
    // Saving, leaving and the three consultations by key are painted money green.
    CriaBarra();
    Btn_Salvar = BotaoDaBarra("Btn_Salvar", QStringLiteral("Salvar"));
    BtnFinanceiro = BotaoDaBarra("BtnFinanceiro", QStringLiteral("Financeiro"));
    BtnPedidos = BotaoDaBarra("BtnPedidos", QStringLiteral("Pedidos"));
    Btn_Contatos = BotaoDaBarra("Btn_Contatos", QStringLiteral("Contatos"), false);
    Btn_Devol = BotaoDaBarra("Btn_Devol", QStringLiteral("Devoluções"), false);
    BtnVendas = BotaoDaBarra("BtnVendas", QStringLiteral("Vendas"));
    Btn_Sair = BotaoDaBarra("Btn_Sair", QStringLiteral("Sair"));
    Button1 = BotaoDaBarra("Button1", QStringLiteral("Pesquisa"), false);
    Button2 = BotaoDaBarra("Button2", QStringLiteral("Orçamentos"), false);
    connect(Btn_Salvar, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_SalvarClick);
    connect(Btn_Sair, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_SairClick);

    // The client's quotes open once the quote windows registered their list.
    Button2->setEnabled(bool(AbreOrcamentosCliente));
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The client's quotes are the quotes' register: its right holds here too.
        if (AbreOrcamentosCliente && LiberaEntradaMenu(QStringLiteral("OrcamentosClientes")))
            AbreOrcamentosCliente(CodigoCliente(), FantasiaCliente());
    });
    connect(BtnFinanceiro, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnFinanceiroClick);
    connect(BtnPedidos, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnPedidosClick);
    connect(BtnVendas, &QPushButton::clicked, this, &TFrm_DetalhesClientes::BtnVendasClick);
    connect(Btn_Devol, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_DevolClick);
    connect(Btn_Contatos, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_ContatosClick);
    connect(Button1, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Button1Click);
    connect(BtnIncluirProduto, &QPushButton::clicked, this, &TFrm_DetalhesClientes::TFrameBase1TbIncluirClick);
    connect(Btn_ConsultaCNPJReceita, &QPushButton::clicked, this, &TFrm_DetalhesClientes::Btn_ConsultaCNPJReceitaClick);
    // Pairs a key combination with the method it runs, so that one loop creates the shortcuts. The
    // methods are compared again in the handler to find the button that governs each of them.
    struct AtalhoCliente {
        QKeySequence teclas;
        void (TFrm_DetalhesClientes::*acao)();
    };
    const AtalhoCliente atalhos[] = {{QKeySequence(Qt::CTRL | Qt::Key_F), &TFrm_DetalhesClientes::BtnFinanceiroClick},
                                     {QKeySequence(Qt::CTRL | Qt::Key_P), &TFrm_DetalhesClientes::BtnPedidosClick},
                                     {QKeySequence(Qt::CTRL | Qt::Key_V), &TFrm_DetalhesClientes::BtnVendasClick},
                                     {QKeySequence(Qt::CTRL | Qt::Key_G), &TFrm_DetalhesClientes::AbreGrau}};
    // `acao` is copied into the handler, because the table is a local that ends with this method.
    // Ctrl+G matches none of the three buttons, so `botao` is null and AbreGrau runs whatever the
    // state of the bar; the other three do nothing while their button is hidden or disabled.
    for (const AtalhoCliente& a : atalhos) {
        auto* atalho = new QShortcut(a.teclas, this);
        atalho->setContext(Qt::WindowShortcut);
        connect(atalho, &QShortcut::activated, this, [this, acao = a.acao] {
            // Only what the editor's buttons would open: not while they are hidden or disabled.
            QPushButton* botao = acao == &TFrm_DetalhesClientes::BtnFinanceiroClick ? BtnFinanceiro
                                 : acao == &TFrm_DetalhesClientes::BtnPedidosClick  ? BtnPedidos
                                 : acao == &TFrm_DetalhesClientes::BtnVendasClick   ? BtnVendas
                                                                                    : nullptr;
            if (botao && (!botao->isEnabled() || botao->isHidden()))
                return;
            (this->*acao)();
        });
    }
    connect(BtnExcluirProduto, &QPushButton::clicked, this, &TFrm_DetalhesClientes::TFrameBase1TbExcluirClick);
    LigaBuscasCliente();
}

void TFrm_DetalhesClientes::DeclaraCampos()
{
    using C = FormaCampo;
    // Item 0 is a person, and anything else counts as a firm, -1 included. Exactly one of the two
    // conditions holds at a time, so a column that has a field on both pages has one field that
    // may write it.
    const auto pessoa = [this] { return DbRgTipoCliente->ItemIndex() == 0; };
    const auto firma = [this] { return DbRgTipoCliente->ItemIndex() != 0; };
    // The wrappers attach the condition to the field and do not evaluate it here. It is asked
    // again at each load and each save, so the same list follows a change of kind while the editor
    // is open.
    const auto pf = [&](const CampoTela& c) { return SoQuandoTela(c, pessoa); };
    const auto pj = [&](const CampoTela& c) { return SoQuandoTela(c, firma); };
    // In the order of RGCIFFOB's items: 0 is "C" for CIF, 1 is "F" for FOB and 2 is "N" for
    // "Nenhum". The field converts by position in both directions, so items and letters must be
    // kept in step.
    const QStringList fretes{QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("N")};
    campos_ = {
        // The kind first: the fill shows each page's fields under it.
        CampoEscolhaTela(DbRgTipoCliente, "TIPO", {QStringLiteral("F"), QStringLiteral("J")}, 1),
        pf(DuasOpcoesCliente(RgStatus, "STATUS", "A", "I")), pj(DuasOpcoesCliente(RgStatus2, "STATUS", "A", "I")),
        pf({Edt_nome, "NOME"}), pj({Edt_Nome2, "NOME"}), pf({Edt_fantasia2, "FANTASIA"}),
        // A firm without a trade name takes its legal name.
        pj(CampoProprioTela(
            Edt_fantasia, "FANTASIA", [this](const QVariant& v) { Edt_fantasia->setText(dbvalue::toString(v)); },
            [this]() -> QVariant { return (Edt_fantasia->text().trimmed().isEmpty() ? Edt_Nome2 : Edt_fantasia)->text(); })),
        pf({Edt_LograF, "LOGRADOURO", C::Lista}), pj({Edt_Lograj, "LOGRADOURO", C::Lista}),
        pf({Edt_EndRes, "ENDRES"}), pj({Edt_EndRes2, "ENDRES"}), pf({Edt_NumeroF, "NUMERO"}), pj({Edt_Numeroj, "NUMERO"}),
        pf({Edt_Complementof, "COMPLEMENTO"}), pj({Edt_Complementoj, "COMPLEMENTO"}),
        pf({Edt_BaiRes, "BAIRES", C::Inteiro}), pj({Edt_BaiRes2, "BAIRES", C::Inteiro}),
        pf({Edt_CidRes, "CIDRES", C::Inteiro}), pj({Edt_CidRes2, "CIDRES", C::Inteiro}),
        pf({Edt_EstRes, "ESTRES"}), pj({Edt_EstRes2, "ESTRES"}), pf({Edt_CepRes, "CEPRES", C::Cep}), pj({Edt_CepRes2, "CEPRES", C::Cep}),
        pf({Edt_ContRes, "CONTRES"}), pj({Edt_ContRes2, "CONTRES"}),
        pf({Edt_Foneres, "FONERES", C::Digitos}), pj({Edt_Foneres2, "FONERES", C::Digitos}),
        pf({edt_FONE20A, "FONE20"}), pj({Edt_fONE20, "FONE20"}), pf({Edt_FONE21A, "FONE21"}), pj({edt_FONE21, "FONE21"}),
        pf({Edt_FaxRes, "FAXRES"}), pj({Edt_FaxRes2, "FAXRES"}),
        pf({Edt_Celres, "CELRES", C::MascaraOuNulo}), pj({Edt_CelRes2, "CELRES", C::MascaraOuNulo}),
        pf({Edt_Radio1, "RADIO"}), pj({Edt_Radio2, "RADIO"}), pf({Edt_Email, "EMAIL"}), pj({Edt_Email2, "EMAIL"}),
        pf({Edt_Http, "HTTP"}), pj({Edt_Http2, "HTTP"}),
        pf(ZeroSeNuloCliente({Edt_LimCred, "LIMCRED", C::Valor})), pj(ZeroSeNuloCliente({Edt_LimCred2, "LIMCRED", C::Valor})),
        pf(IndIeDestCampoCliente(Cbx_IndIeDest1)), pj(IndIeDestCampoCliente(Cbx_IndIeDest)),
        // Each kind's own columns, null on the other's page.
        pf({Edt_Cpf, "CPF", C::Cpf}), pf({Edt_Identidade, "IDENTIDADE"}), pf({Edt_DtEmis, "DTEMIS", C::Data}),
        pf({Edt_Nascimento, "NASCIMENTO", C::Data}), pf(DuasOpcoesCliente(Rg_Sexo, "SEXO", "M", "F")),
        pj({Edt_Cgc, "CGC", C::Cnpj}), pj({Edt_InscEst, "INSCEST"}), pj({Edt_Iest, "IEST"}), pj({Edt_Suframa, "CODSUFRAMA"}),
        {Edt_InscMun, "INSCMUN"}, DuasOpcoesCliente(RgSuframa, "SUFRAMA", "S", "N"),
        DuasOpcoesCliente(RgConsumidor, "CONSUMIDOR", "S", "N"),
        // The presence of the buyer: the code leads each item's text.
        CampoProprioTela(
            CbOperacaoNfe, "INDPRES",
            [this](const QVariant& v) {
                // The codes 0 to 3 are equal to their positions in the list. "9" is not among
                // them, so it gives -1 and shows the fifth item, index 4, as another unknown code
                // does; that item begins with "9", which is then what a save stores.
                const int i = static_cast<int>(QStringList{"0", "1", "2", "3"}.indexOf(dbvalue::toString(v)));
                CbOperacaoNfe->setCurrentIndex(i >= 0 ? i : 4);
            },
            [this]() -> QVariant { return CbOperacaoNfe->currentText().left(1); }),
        {Edt_CdLoja, "CDLOJA"}, {Edt_CaminhoFoto, "CAMINHOFOTO"},

        // Delivery and billing addresses; the billing group's registrations have their columns too.
        {edt_lograentr, "LOGRADOUROENTR", C::Lista}, {Edt_EndEntr, "ENDENTR"}, {edt_numeroentr, "NUMEROENTR"},
        {edt_complementoentr, "COMPLEMENTOENTR"}, {Edt_baiEntr, "BAIENTR", C::Inteiro}, {Edt_CidEntr, "CIDENTR", C::Inteiro},
        {Edt_EstEntr, "ESTENTR"}, {Edt_CepEntr, "CEPENTR", C::Cep}, {Edt_ContEntr, "CONTENTR"}, {Edt_FoneEntr, "FONEENTR"},
        {Edt_CelEntr, "CELENTR"}, {Edt_FaxEntr, "FAXENTR"}, {Edt_Radio3, "RADIO1"}, {Edt_Transportador1, "CDFRN1", C::Inteiro},
        {Edt_Tipop1, "TIPOP1"}, {Edt_Tipop2, "TIPOP2"}, {Edt_Tipop3, "TIPOP3"},
        {Edt_LograCob, "LOGRADOUROCOB", C::Lista}, {Edt_EndCob, "ENDCOB"}, {Edt_numeroCob, "NUMEROCOB"},
        {Edt_ComplementoCob, "COMPLEMENTOCOB"}, {Edt_BaiCob, "BAICOB", C::Inteiro}, {Edt_CidCob, "CIDCOB", C::Inteiro},
        {Edt_EstCob, "ESTCOB"}, {Edt_CepCob, "CEPCOB", C::Cep}, {Edt_ContCob, "CONTCOB"}, {Edt_FoneCob, "FONECOB", C::MascaraOuNulo},
        {Edt_CelCob, "CELCOB"}, {Edt_FaxCob, "FAXCOB"}, {Edt_Radio4, "RADIO2"}, {Edt_Transportador2, "CDFRN2", C::Inteiro},
        {Edt_Tipopp1, "TIPOPP1"}, {Edt_Tipopp2, "TIPOPP2"}, {Edt_Tipopp3, "TIPOPP3"},
        NuloSeVazioCliente({Edt_Cgc2, "CGC2", C::Cnpj}), {Edt_Inscest2, "INSCEST2"}, {Edt_RegPol1, "REGPOL2"},
        {Dtp_DataPol1, "DATAP2", C::Data}, {Edt_RegMex1, "REGMEX2"}, {Dtp_DataMex1, "DATAM2", C::Data},

        // Commercial terms.
        ZeroSeNuloCliente({Edt_Desconto, "DESCONTO", C::Valor}), {Edt_Icms, "ICMS", C::Taxa},
        // The price list n is stored as its number, the n-th item.
        CampoProprioTela(
            Cbx_Preco, "CDPRECO",
            [this](const QVariant& v) {
                // A stored "7" shows item 6, and the save writes 6 + 1, again "7". A text that is
                // no number, or one outside 1 to 15 such as "0" or "16", shows no item and is
                // written back as null.
                bool ok = false;
                const int n = dbvalue::toString(v).trimmed().toInt(&ok);
                Cbx_Preco->setCurrentIndex(ok && n >= 1 && n <= 15 ? n - 1 : -1);
            },
            [this]() -> QVariant {
                return Cbx_Preco->currentIndex() >= 0 ? QVariant(QString::number(Cbx_Preco->currentIndex() + 1)) : QVariant();
            }),
        {Edt_CdCom, "CDCOM"}, {Edt_CdCom1, "CDCOM1"}, {Edt_CdCom2, "CDCOM2"}, {Edt_CdArea, "CDAREA"}, {Edt_CdMpg, "CDMPG"},
        {Edt_Fp, "FP"}, {Edt_Dias, "DIAS"}, {Edt_CdRat, "CDRAT"}, {Edt_cla, "CLASCLI"},
        // A freight type none of the three shows "FOB" for a firm; a person's choice stays as it was.
        CampoProprioTela(
            RGCIFFOB, "CIFFOB",
            [this, fretes, firma](const QVariant& v) {
                // "C", "F" and "N" give 0, 1 and 2; a missing type gives -1. Since a firm then
                // shows item 1, saving that firm stores "F" where the column had no valid type
                // before.
                const int i = static_cast<int>(fretes.indexOf(dbvalue::toString(v)));
                if (i >= 0 || firma())
                    RGCIFFOB->setItemIndex(i >= 0 ? i : 1);
            },
            [this, fretes]() -> QVariant {
                // No choice gives -1, which lies outside the list, and the column is then written
                // null.
                const int i = RGCIFFOB->ItemIndex();
                return i >= 0 && i < fretes.size() ? QVariant(fretes.at(i)) : QVariant();
            }),
        DuasOpcoesCliente(RgFrete, "FRETE", "S", "N"), DuasOpcoesCliente(RGREDESPACHO, "REDESPACHO", "S", "N"),
        {Edt_Transportador, "CDFRN", C::Inteiro}, {Edt_Veiculo, "VEICULO"}, {Edt_Placa, "PLACA"}, {Edt_ObsCli, "OBSCLI"},
        {Edt_Obs, "OBS", C::Observacao},

        // Contacts, references, owners and e-mails.
        {Edt_Contato1, "CONTATO1"}, {Edt_Contato2, "CONTATO2"}, {Edt_Contato3, "CONTATO3"}, {Edt_Contato4, "CONTATO4"},
        {Edt_Propriet1, "PROPRIET1"}, {Edt_Propriet2, "PROPRIET2"}, {Edt_Propriet3, "PROPRIET3"},
        {Edt_telef1, "TELEF1"}, {Edt_Telef2, "TELEF2"}, {Edt_Telef3, "TELEF3"}, {Edt_Telef4, "TELEF4"},
        {Edt_Ref1, "REF1"}, {Edt_Ref2, "REF2"}, {Edt_EmaiL4, "EMAIL4"}, {Edt_Email5, "EMAIL5"}, {Edt_Email6, "EMAIL6"},
        {Edt_Email7, "EMAIL7"}, {Edt_Email8, "EMAIL8"}, {Edt_Campoe1, "CAMPOE1"}, {edt_campoe2, "CAMPOE2"},
        {edt_campoe3, "CAMPOE3"}, {edt_campoe4, "CAMPOE4"}, {edt_campoe5, "CAMPOE5"},
        {Edt_Fone1, "FONE1", C::MascaraOuNulo}, {Edt_Fone2, "FONE2", C::MascaraOuNulo}, {Edt_Fone3, "FONE3", C::MascaraOuNulo},
        MascaradoCampoCliente(Edt_Aniver1, "ANIVER1", FormataDiaMes), MascaradoCampoCliente(Edt_Aniver2, "ANIVER2", FormataDiaMes),
        MascaradoCampoCliente(Edt_Aniver3, "ANIVER3", FormataDiaMes)};
    // The complement row: the delivery group as shown.
    camposComplemento_ = {
        MascaradoCampoCliente(Edt_Cgc1, "CNPJ", FormataCnpj), {Edt_InscEst1, "INSCEST"}, {Edt_RegPol, "REGPOL"},
        SeTemCliente({Dtp_DataPol, "DATA1", C::Data}), {Edt_RegMex, "REGMEX"}, {Dtp_DataMex, "DATA2", C::Data},
        {edt_lograentr, "LOGRCOM", C::Lista}, {Edt_EndEntr, "ENDCOM"}, {edt_numeroentr, "NUMCOM"},
        {edt_complementoentr, "COMPLCOM"}, {Edt_baiEntr, "BAICOM", C::Inteiro}, {Edt_CidEntr, "CIDCOM", C::Inteiro},
        {Edt_EstEntr, "ESTCOM"}, {Edt_CepEntr, "CEPCOM", C::Mascara}, {Edt_FoneEntr, "FONECOM"}, {Edt_CelEntr, "FONECOME"},
        {Edt_Transportador1, "TRANSPORT", C::Inteiro}};
    // The checks hold each edit against its client column (the delivery group's, not the complement's).
    DeclaraColunasCamposTela(this, QStringLiteral("CLIENTES"), campos_);
}

void TFrm_DetalhesClientes::LigaBuscasCliente()
{
    struct LigacaoBuscaCliente {
        QPushButton* botao;
        BuscaCliente tipo;
        QLineEdit* edit;
        QLabel* rotulo;
    };
    // Each row ties a button to the kind of search, the edit that takes the chosen code and the
    // label that shows its description. DescricoesF2 holds the same edits and labels for codes
    // that are typed, so a new code needs an entry in both places to behave alike.
    const LigacaoBuscaCliente ligacoes[] = {
        {BtnBaiRes, BuscaCliente::Bairro, Edt_BaiRes, LblBaiRes},
        {BtnBaiJur, BuscaCliente::Bairro, Edt_BaiRes2, LblBaiJur},
        {BtnBaiOutro1, BuscaCliente::Bairro, Edt_baiEntr, LblBaiOutros1},
        {BtnBaiOutro2, BuscaCliente::Bairro, Edt_BaiCob, LblBaiOutros2},
        {BtnCidRes, BuscaCliente::Cidade, Edt_CidRes, LblCidRes},
        {BtnCidJur, BuscaCliente::Cidade, Edt_CidRes2, LblCidJur},
        {BtnCidOutro1, BuscaCliente::Cidade, Edt_CidEntr, LblCidadeOutros1},
        {BtnCidOutro2, BuscaCliente::Cidade, Edt_CidCob, LblCidadeOutros2},
        {BtnEstRes, BuscaCliente::Estado, Edt_EstRes, LblUfRes},
        {BtnEstJur, BuscaCliente::Estado, Edt_EstRes2, LblUfJur},
        {BtnEstOutro1, BuscaCliente::Estado, Edt_EstEntr, LblUfOutros1},
        {BtnEstOutro2, BuscaCliente::Estado, Edt_EstCob, LblUfOutros2},
        {BtnArea, BuscaCliente::Area, Edt_CdArea, LblArea},
        {BtnComis, BuscaCliente::Representante, Edt_CdCom, LblComis},
        {BitBtn5, BuscaCliente::Representante, Edt_CdCom1, LblComis1},
        {BitBtn6, BuscaCliente::Representante, Edt_CdCom2, LblComis2},
        {BitBtn1, BuscaCliente::MeioPagamento, Edt_CdMpg, LblMpg},
        {BitBtn9, BuscaCliente::FormaPagamento, Edt_Fp, lblfpg},
        {BitBtn3, BuscaCliente::Ramo, Edt_CdRat, LblRamo},
        {BitBtn4, BuscaCliente::Classificacao, Edt_cla, lblcla},
        {BitBtn2, BuscaCliente::Empresa, Edt_CdLoja, LblLocal},
        {BtnTransp, BuscaCliente::Transportador, Edt_Transportador, LblNome},
        {BitBtn7, BuscaCliente::Transportador, Edt_Transportador1, Lblnome1},
        {BitBtn8, BuscaCliente::Transportador, Edt_Transportador2, lblnome2},
    };
    for (const LigacaoBuscaCliente& l : ligacoes) {
        connect(l.botao, &QPushButton::clicked, this,
                [this, tipo = l.tipo, e = l.edit, r = l.rotulo] { AbreBuscaCliente(tipo, e, r); });
        // F2 in the code opens its lookup, as in the store's editor.
        TeclaF2AbreBusca(l.edit, l.botao);
    }

    struct LigacaoEmailCliente {
        QPushButton* botao;
        QLineEdit* edit;
        const char* vazio;
    };
    const char* const kEmailVazio = "Por favor informe um e-mail válido.";
    const LigacaoEmailCliente emails[] = {
        {BtnEnviar, Edt_Email, kEmailVazio}, {BtnEnviar2, Edt_Email2, "Por favor informe um email válido."},
        {btn1, Edt_EmaiL4, kEmailVazio},     {btn2, Edt_Email5, kEmailVazio},
        {btn3, Edt_Email6, kEmailVazio},     {BitBtn10, Edt_Email7, kEmailVazio},
        {BitBtn11, Edt_Email8, kEmailVazio},
    };
    // The address is read at the click and not when connecting, so the mail goes to what the edit
    // holds at that moment, saved or not. The message for an empty address is converted here and
    // copied into the handler.
    for (const LigacaoEmailCliente& l : emails) {
        connect(l.botao, &QPushButton::clicked, this,
                [e = l.edit, vazio = QString::fromUtf8(l.vazio)] { EnviaEmail(e->text(), vazio); });
    }
    for (auto [botao, edit] : {std::pair{BtnSite, Edt_Http}, std::pair{BtnSite2, Edt_Http2}})
        connect(botao, &QPushButton::clicked, this, [e = edit] { VisitaSite(e->text()); });
}

void TFrm_DetalhesClientes::TFrameBase1TbExcluirClick()
{
    if (!Qr_ProdCli || !DmQuiroval || !Frm_principal)
        return;
    protegido([&] {
        // The query may be closed, because it is opened when the products page is entered for a
        // client already registered. Testing it first keeps the question below from reading a
        // product name out of no row.
        if (!Qr_ProdCli->active() || Qr_ProdCli->isEmpty()) {
            AvisoUsuario(QStringLiteral("Este cliente não tem produtos cadastrados."), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        if (!AvisoUsuario(QStringLiteral("Confirma exclusão do produto ") + Qr_ProdCli->fieldByName(QStringLiteral("DESCRMERC")).asString()
                              + QStringLiteral(" ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return;
        // IbqAux belongs to the data module and is shared, so it is closed before its text is
        // replaced.
        Query* q = DmQuiroval->IbqAux;
        q->close();
        q->setSql(QStringLiteral("Delete from produtoscliente where cdclie=:Cdclie and Cdmrc=:Cdmrc"));
        // The client and the product together select the row. The code comes from the label of the
        // current kind and the product from the row the grid stands on.
        q->setParam(QStringLiteral("Cdclie"), InteiroParceiro(CodigoDoTipo()));
        q->setParam(QStringLiteral("Cdmrc"), Qr_ProdCli->fieldByName(QStringLiteral("CDMRC")).asString());
        q->execSql();
        Frm_principal->GravaBanco();
        // Reopened with the text and the client that ProdutosDoCliente gave it, so that the
        // deleted product leaves the grid.
        Qr_ProdCli->close();
        Qr_ProdCli->open();
    });
}

void TFrm_DetalhesClientes::AbreBuscaCliente(BuscaCliente tipo, QLineEdit* edit, QLabel* rotulo)
{
    if (!DmQuiroval)
        return;
    TDmQuiroval& dm = *DmQuiroval;
    BuscaTelaCampo b;
    // Stays null for the representative, the payment means and forms, the store and the carrier,
    // whose searches then get no inclusion window from here. For the three address kinds it is
    // handed to BuscaEnderecoParceiro, and for the rest the branch creates the editor itself.
    QDialog* inclusao = nullptr;
    switch (tipo) {
    case BuscaCliente::Bairro:
        b = BuscaEnderecoParceiro(dm, TipoEndereco::Bairro, inclusao);
        break;
    case BuscaCliente::Cidade:
        b = BuscaEnderecoParceiro(dm, TipoEndereco::Cidade, inclusao);
        break;
    case BuscaCliente::Estado:
        b = BuscaEnderecoParceiro(dm, TipoEndereco::Estado, inclusao);
        break;
    case BuscaCliente::Area:
        b = {dm.Qr_Area, "select * from Area ", "Area", {}, {}, " order by CdArea",
             {{"CdArea", "Código"}, {"descrArea", "Descrição", 900}}, "CdArea", "DescrArea", "Areas", {}, false, "AreasVenda",
             "Pesquisa em área"};
        inclusao = InclusaoParceiro(new TFrm_DetalhesArea, "Inclusão de Areas");
        break;
    case BuscaCliente::Representante:
        b = BuscaRepresentantes(RepresentantesBusca::Todos);
        break;
    case BuscaCliente::MeioPagamento:
        b = {dm.Qr_MeioPg, "select * from MeioPgto", "MeioPgto", {}, {}, " order by CdMpg",
             {{"cdMpg", "Código"}, {"descrMeio", "Descrição", 900}}, "cdMpg", "descrMeio", "Meios de Pagamento", {}, false, {},
             "Pesquisa em meios de pagamento"};
        break;
    case BuscaCliente::FormaPagamento:
        b = {dm.Qr_Forma, "select * from FormaPgto", "FormaPgto", {}, {}, " order by CdFpg",
             {{"cdFpg", "Código"}, {"descricao", "Descrição", 900}}, "cdFpg", "descricao", "Formas de Pagamento", {}, false, {},
             "Pesquisa em formas de pagamento"};
        break;
    case BuscaCliente::Ramo:
        b = {dm.Qr_Ramo, "select * from ramo", "ramo", {}, {}, " order by CdRat",
             {{"cdRat", "Código"}, {"descrRat", "Descrição", 900}}, "cdRat", "descrRat", "Ramos de Atividades", {}, false, "RamosAtividade",
             "Pesquisa em ramos de atividade"};
        inclusao = InclusaoParceiro(new TFrm_DetalhesRam, "Inclusão de Ramos de Atividade");
        break;
    case BuscaCliente::Classificacao:
        // A client's classification lives in the table `equipamentos`, whatever its name suggests.
        // DescricoesF2 looks CLASCLI up in the same table by CdEquip, so both must keep pointing
        // at it.
        b = {dm.Qr_Equipamentos, "select * from equipamentos", "equipamentos", {}, {}, " order by Cdequip",
             {{"cdequip", "Código"}, {"descequip", "Classificação", 900}}, "cdequip", "descequip", "Classificação", {}, false,
             "ClassificacaoCliente", "Pesquisa em classificação do cliente"};
        inclusao = InclusaoParceiro(new TFrm_DetalhesEquip, "Inclusão de classificação de cliente");
        break;
    case BuscaCliente::Empresa:
        b = {dm.Qr_Local, "select * from Loja ", "Loja", {}, {}, " order by CdLoja",
             {{"cdLoja", "Código"}, {"Fantasia", "Nome Fantasia", 900}}, "cdLoja", "Fantasia", "Empresas", {}, false, {},
             "Pesquisa em empresas"};
        break;
    case BuscaCliente::Transportador:
        // The carriers as they are stored, without their CNPJ.
        b = BuscaFornecedoresDocumento(SelecaoFornec::Transportadores, ColunasBuscaFornec::Transporte);
        // The search starts with no order clause, unlike the one that the shared function
        // prepares.
        b.ordem.clear();
        // Takes away whichever column comes last, so it relies on the CNPJ closing the set of
        // ColunasBuscaFornec::Transporte. A column added after it there would be the one dropped
        // here.
        b.colunas.removeLast();
        break;
    }
    if (tipo != BuscaCliente::Transportador)
        protegido([&] { CorCampoParceiro(edit, Frm_principal ? Frm_principal->CoresEdicao(QStringLiteral("E")) : QColor()); });
    protegido([&] {
        // A city brings its state along, as it does when its code is typed and left. The state is
        // touched only after AbreBusca answers true, so a search that ends otherwise leaves the
        // address as it was.
        if (AbreBusca(b, edit, rotulo, inclusao) && tipo == BuscaCliente::Cidade)
            EstadoDaCidadeCliente(edit);
    });
}

// ------------------------------------------------------------------ what the list prepares

void TFrm_DetalhesClientes::PreparaInclusao()
{
    // Grava hands `lido_` to the write on an inclusion as well, so no row of an earlier client may
    // remain in it.
    lido_.Limpa();
    RGREDESPACHO->setItemIndex(1);
    RgFrete->setItemIndex(1);
    RGCIFFOB->setItemIndex(2);
    RgStatus->setItemIndex(0);
    RgStatus2->setItemIndex(0);
    // No kind is proposed. FormShow then puts the focus on the choice, PageControleChange refuses
    // to change pages, and the save stops until one of the two is marked.
    DbRgTipoCliente->setItemIndex(-1);
    LblCodigo->clear();
    LblCodigo2->clear();
    // The store's code is taken as the first three characters of the combo's text, so the combo
    // must begin its items with it. Without the main window the code stays empty.
    Edt_CdLoja->setText(Frm_principal ? Frm_principal->ComboEmpresa->currentText().left(3) : QString());
    Edt_LimCred->setText(QStringLiteral("0,00"));
    Edt_Icms->setText(QStringLiteral("0,00"));
    // A new client starts as a sale at the counter makes it: a person who is no ICMS contributor,
    // present at the shop, a final consumer; a company with a state registration is made a
    // contributor when it is typed (PropoeContribuinte).
    Cbx_IndIeDest1->setCurrentIndex(2);
    Cbx_IndIeDest->setCurrentIndex(0);
    CbOperacaoNfe->setCurrentIndex(1);
    RgConsumidor->setItemIndex(0);
    // Lowered together with the value above, which is the program's and not the clerk's.
    // PropoeContribuinte may therefore still turn the group to "Não" for a firm with a state
    // registration.
    consumidorEscolhido_ = false;
    // These consultations need a client that already exists. Hiding the buttons also silences
    // Ctrl+F, Ctrl+P and Ctrl+V, because the shortcut handler of MontaBarra tests isHidden().
    for (QPushButton* b : {BtnFinanceiro, BtnPedidos, BtnVendas, Btn_Contatos, Btn_Devol})
        b->hide();
}

void TFrm_DetalhesClientes::PropoeContribuinte()
{
    // A company registered with the state buys for its trade, not as a final consumer: its sales
    // go out with indFinal 0 unless the clerk chose otherwise on "Outros dados".
    const QString ie = Edt_InscEst->text().trimmed();
    // Runs when Edt_InscEst is left and again in the save of a firm. A registration of "ISENTO",
    // in capitals or not, counts as none. An alteration is left alone, so what is stored for an
    // old client does not change by itself.
    if (!Inclusao() || consumidorEscolhido_ || ie.isEmpty() || ie.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return;
    // Item 0 is "1=Contribuinte ICMS (informar IE)" and item 1 of RgConsumidor is "Não", stored as
    // "N". The second line does not raise `consumidorEscolhido_`, so a later call may propose
    // again.
    Cbx_IndIeDest->setCurrentIndex(0);
    RgConsumidor->setItemIndex(1);
}

void TFrm_DetalhesClientes::PreencheDaLista(Query& linha)
{
    const Field& codigo = linha.fieldByName(QStringLiteral("CDCLIE"));
    // Taken from the row before anything is shown. The save compares the table with this copy and
    // not with the screen, which is how a change made at another workstation in the meantime is
    // noticed.
    lido_.Guarda(QStringLiteral("CLIENTES"), {{QStringLiteral("CDCLIE"), codigo.value()}}, linha);
    PreencheDoTipoCliente(campos_, linha);
    // Read after the fill, because it is the fill that sets the group from TIPO; before it the
    // group would still show the previous state and the code could go to the other page's label.
    const bool pessoa = DbRgTipoCliente->ItemIndex() == 0;
    // The key and the stamps of the record are shown, never typed.
    (pessoa ? LblCodigo : LblCodigo2)->setText(codigo.asString());
    (pessoa ? LblDtCadastro : LblDtCadastro2)->setText(DataTextoCliente(linha.fieldByName(QStringLiteral("CADASTRO"))));
    (pessoa ? LblUltCompra : LblUltCompra2)->setText(DataTextoCliente(linha.fieldByName(QStringLiteral("ULTCMP"))));
    (pessoa ? LblUltAtual : LblUltAtual2)->setText(DataTextoCliente(linha.fieldByName(QStringLiteral("ULTATUAL"))));
    // The delivery group's registrations in the client row, from before the complement row: shown
    // while the client has none, written to the complement row.
    const QList<CampoTela> antigos = {{Edt_Cgc1, "CGC1", FormaCampo::Cnpj}, {Edt_InscEst1, "INSCEST1"},
                                      {Edt_RegPol, "REGPOL1"},                {Dtp_DataPol, "DATAP1", FormaCampo::Data},
                                      {Edt_RegMex, "REGMEX1"},                {Dtp_DataMex, "DATAM1", FormaCampo::Data}};
    // The old registrations are shown first and the complement row afterwards, over them. For a
    // client with INSCEST1 and a complement row, Edt_InscEst1 ends with the complement's INSCEST;
    // turned round, the old value would win and be saved.
    PreencheCamposTela(antigos, linha);
    MostraPagina(pessoa ? TsPessoaFisica : TsPessoaJuridica);

    // The client's complement row holds the delivery group in place of the client row's columns.
    Query q(linha.database(), linha.transaction());
    q.setSql(QStringLiteral("Select * from complcli where cdclie=:cdclie"));
    q.setParam(QStringLiteral("cdclie"), codigo.asInteger());
    q.open();
    // Without a complement row the values of the client row stay on the screen. The next save
    // writes them to COMPLCLI, where GravaComplementoCadastro finds no row and inserts one.
    if (!q.eof())
        PreencheCamposTela(camposComplemento_, q);
}

// ------------------------------------------------------------------ opening, pages and kind

void TFrm_DetalhesClientes::FormShow()
{
    move(105, 113);
    if (Alteracao()) {
        CarregaFoto();
        // The kind of a stored client is fixed. If it changed, ValoresDoTipoCliente would write
        // the columns that belong to the former kind, such as CPF or CGC, as null.
        DbRgTipoCliente->setEnabled(false);
    } else if (Inclusao()) {
        // Set here as well as in PreparaInclusao, because a lookup may open this editor without
        // that call (see `comoNaLista` in AbreBuscaClientes).
        Edt_CdLoja->setText(Frm_principal ? Frm_principal->ComboEmpresa->currentText().left(3) : QString());
        BtnFinanceiro->setEnabled(false);
        BtnPedidos->setEnabled(false);
        // A user tied to a representative registers that representative's clients.
        protegido([&] {
            // The save demands this same code in Edt_CdCom from a restricted user, so it is
            // proposed at the start. A code already typed is kept, and the save judges it.
            const RestricaoClientes r = RestricaoClientes::DoUsuario();
            if (r.Ativa() && Edt_CdCom->text().trimmed().isEmpty())
                Edt_CdCom->setText(r.cdcom);
        });
    }
    // The page of the kind, with the descriptions of its codes.
    switch (DbRgTipoCliente->ItemIndex()) {
    // DescricoesF2 comes last: when it refuses a code it brings that code's page to the front and
    // focuses the edit, and a focus given after it would hide the place of the problem.
    case 0: MostraPagina(TsPessoaFisica); FocaCampo(Edt_Cpf); DescricoesF2(); break;
    case 1: MostraPagina(TsPessoaJuridica); FocaCampo(Edt_Cgc); DescricoesF2(); break;
    default: {
        // The clerk starts with the kind, then its page: the person's page waits for the choice.
        MostraPagina(TsPessoaFisica);
        const QList<QRadioButton*> tipos = DbRgTipoCliente->findChildren<QRadioButton*>();
        if (!tipos.isEmpty() && DbRgTipoCliente->isEnabled())
            tipos.first()->setFocus();
        break;
    }
    }
    // The kind the window opens with. DbRgTipoClienteClick compares the next choice with it: -1
    // means that this is the first choice, so no page is left and no question is asked.
    tipoAnterior_ = DbRgTipoCliente->ItemIndex();
    if (Frm_principal)
        Frm_principal->DestacaPainel(Panel1);
}

void TFrm_DetalhesClientes::CarregaFoto()
{
    const QString caminho = Edt_CaminhoFoto->text().trimmed();
    if (caminho.isEmpty()) {
        Image31->clear();
        return;
    }
    // The stored path may be a migrated Windows one: the one photo reader maps it.
    const QPixmap figura = QPixmap::fromImage(LeFoto(caminho));
    if (figura.isNull()) {
        // An unreadable photo is told, and the rest of the client stays workable.
        Image31->clear();
        AvisoUsuario(QStringLiteral("Não foi possível abrir a foto ") + caminho + QStringLiteral("."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    // Fitted to the label's current size with the proportions kept: a picture of 600 by 300 in a
    // label of 300 by 300 becomes 300 by 150. Enlarging the window later does not scale it again.
    Image31->setPixmap(figura.scaled(Image31->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrm_DetalhesClientes::FocaCampo(QWidget* edit)
{
    if (edit->isEnabled())
        edit->setFocus();
}

void TFrm_DetalhesClientes::PageControleChange(int pagina)
{
    // While this flag is up the change of tab is the program's own, and it must not be questioned
    // or answered with another change.
    if (mudandoPagina_)
        return;
    QWidget* nova = PageControle->widget(pagina);
    const int tipo = DbRgTipoCliente->ItemIndex();
    if (tipo < 0) {
        AvisoUsuario(QStringLiteral("Assinale o tipo de pessoa."), QStringLiteral("OK"), QStringLiteral("I"));
        // The tab has already changed when this runs, so refusing it means going back to the page
        // recorded last. At -1 no page has been recorded, and the new one stays in front.
        if (paginaAnterior_ >= 0)
            MostraPagina(PageControle->widget(paginaAnterior_));
        return;
    }
    // With a firm marked, opening the person's page returns to the firm's page before the message
    // is shown, so the clerk reads it over the right page. The case below is the mirror of this
    // one.
    if (tipo == 1 && nova == TsPessoaFisica) {
        MostraPagina(TsPessoaJuridica);
        AvisoUsuario(QStringLiteral("Pessoa Jurídica está assinaldo."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    if (tipo == 0 && nova == TsPessoaJuridica) {
        MostraPagina(TsPessoaFisica);
        AvisoUsuario(QStringLiteral("Pessoa Física está assinalado."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // Recorded once the page has passed the tests above, so a refused page is not the one that a
    // later refusal returns to.
    paginaAnterior_ = pagina;
    if (nova == TsProdutos) {
        // The products are tied to the client by its code, which a new client receives during the
        // save; until then there is nothing to bind the query to.
        if (!Alteracao()) {
            AvisoUsuario(QStringLiteral("Os produtos só poderão ser incluídos após o cliente ter sido cadastrado. "),
                         QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        ProdutosDoCliente();
        return;
    }
    if (nova == TsObs) {
        Edt_Obs->setFocus();
        return;
    }
    if (nova == TsPessoaFisica)
        FocaCampo(Edt_Cpf);
    else if (nova == TsPessoaJuridica)
        FocaCampo(Edt_Cgc);
    else if (nova == TsEnderecos)
        FocaCampo(Edt_Cgc1);
    else if (nova == TsOutrosDados)
        FocaCampo(Edt_Contato1);
    // Part of the list that DescricoesF2 checks depends on the page in front. Entering the
    // addresses or the other data therefore reads descriptions that were left out while another
    // page was showing.
    DescricoesF2();
}

void TFrm_DetalhesClientes::ProdutosDoCliente()
{
    if (!Qr_ProdCli)
        return;
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    Label102->setText(QStringLiteral("Produtos que o cliente compra "));
    protegido([&] {
        Qr_ProdCli->close();
        // The three tables are joined by equality, so a product that is no longer in `mercad` does
        // not appear here even if its row in `produtoscliente` remains. The grid shows two of
        // these columns, CDMRC and DESCRMERC, as set on the model.
        Qr_ProdCli->setSql(QStringLiteral("select produtoscliente.*,  mercad.descrmerc from produtoscliente, mercad,clientes"
                                          " where produtoscliente.cdclie=Clientes.cdclie And produtoscliente.CdMrc=Mercad.cdmrc"
                                          " and produtoscliente.cdclie=:cdclie"));
        Qr_ProdCli->setParam(QStringLiteral("cdclie"), InteiroParceiro(CodigoDoTipo()));
        Qr_ProdCli->open();
    });
}

void TFrm_DetalhesClientes::DbRgTipoClienteClick(int item)
{
    PageControle->setEnabled(true);
    QWidget* atual = PageControle->currentWidget();
    // When the click arrives the group already shows the new choice, so the kind being left has to
    // come from this member.
    const int anterior = tipoAnterior_;
    // The kind's page comes to the front on its first edit (after the question, when it clears the other's).
    const auto mostraTipo = [this] {
        // Read from the group and not from `item`, because the answer to the question below may
        // have put the old kind back. When the page is already in front Qt reports no change of
        // tab, which is why the focus is then given by hand.
        tipoAnterior_ = DbRgTipoCliente->ItemIndex();
        QWidget* pagina = tipoAnterior_ == 1 ? TsPessoaJuridica : TsPessoaFisica;
        if (PageControle->currentWidget() != pagina)
            PageControle->setCurrentWidget(pagina);
        else
            FocaCampo(tipoAnterior_ == 1 ? static_cast<QWidget*>(Edt_Cgc) : Edt_Cpf);
    };
    // No question is asked for the first choice, for the same choice clicked again or while a page
    // common to both kinds is in front. In the last case the former kind's page keeps its texts,
    // but ValoresDoTipoCliente does not write them.
    if (anterior < 0 || anterior == item || (atual != TsPessoaFisica && atual != TsPessoaJuridica)) {
        mostraTipo();
        return;
    }
    // Leaving the other kind's page clears it, once the clerk confirms.
    const struct {
        QWidget* pagina;
        QFrame* painel;
        TRadioGroup* opcoes[2];
        const char* nome;
    } tipos[] = {{TsPessoaFisica, PnlPessoaFisica, {RgStatus, Rg_Sexo}, "física"},
                 {TsPessoaJuridica, PnlPessoaJuridica, {RgStatus2, RgSuframa}, "jurídica"}};
    // The other of the two kinds: choosing 1, the firm, leaves 0, the person. The range of `item`
    // is tested first in the next condition, before this index reaches the array.
    const int deixado = 1 - item;
    if ((item == 0 || item == 1) && atual == tipos[deixado].pagina) {
        const QString de = QString::fromUtf8(tipos[deixado].nome);
        if (AvisoUsuario(QStringLiteral("Você tinha assinalado pessoa ") + de + QStringLiteral(", se mudar para pessoa ")
                             + QString::fromUtf8(tipos[item].nome) + QStringLiteral(" os dados de pessoa ") + de
                             + QStringLiteral(" serão apagados. Confirma ?"),
                         QStringLiteral("SN"), QStringLiteral("P"))) {
            LimpaPainel(tipos[deixado].painel);
            for (TRadioGroup* o : tipos[deixado].opcoes)
                o->setItemIndex(-1);
            MostraPagina(tipos[item].pagina);
        } else {
            // A refusal puts back both the page and the choice. setItemIndex sends no click, so
            // this method is not entered again and the question does not come up twice.
            MostraPagina(tipos[deixado].pagina);
            DbRgTipoCliente->setItemIndex(deixado);
        }
    }
    // Runs after either answer. Following a refusal the group shows the kept kind again, so
    // `tipoAnterior_` stays with it and the next click compares with the right one.
    mostraTipo();
}

// ------------------------------------------------------------------ keys, colours, exits

bool TFrm_DetalhesClientes::ContaSaida(const QWidget* campo) const
{
    // This edit receives the focus just to make another field lose it; leaving it has nothing to
    // check.
    return campo != Edt_Focus;
}

void TFrm_DetalhesClientes::SaidaDeCampo(QWidget* edit)
{
    auto* e = qobject_cast<QLineEdit*>(edit);
    if (!e)
        return;
    // The first branch that matches is the one that runs, so an edit that needs two actions must
    // have both in its branch, as the codes do below. An edit found in none of the branches leaves
    // without a check.
    if (cepCampos_.contains(e))
        CepExit(e);
    else if (e == Edt_LimCred || e == Edt_LimCred2)
        ValorExit(e, 2, true);
    else if (e == Edt_Desconto || e == Edt_Icms)
        ValorExit(e, 2, false);
    else if (e == Edt_Cpf)
        Edt_CpfExit();
    else if (e == Edt_InscEst)
        PropoeContribuinte();
    else if (e == Edt_Cgc || e == Edt_Cgc1 || e == Edt_Cgc2)
        Edt_CgcExit();
    else if (e == Edt_Nascimento || e == Edt_Aniver1 || e == Edt_Aniver2 || e == Edt_Aniver3)
        Edt_NascimentoExit();
    else if (e == Edt_DtEmis)
        Edt_DtEmisExit();
    else if (datasRegistro_.contains(e))
        DataRegistroExit(e);
    else if (codigos_.contains(e)) {
        // The state goes first, so that the description check that follows already sees the state
        // of the new city. For an edit that is no city the call finds no match and changes
        // nothing.
        EstadoDaCidadeCliente(e);
        DescricoesF2();
    }
}

void TFrm_DetalhesClientes::EstadoDaCidadeCliente(QLineEdit* cidade)
{
    // Each address has its own city, state and label. An edit outside these four matches nothing,
    // so callers may pass whichever code was left.
    const std::pair<QLineEdit*, std::pair<QLineEdit*, QLabel*>> enderecos[] = {
        {Edt_CidRes, {Edt_EstRes, LblUfRes}},
        {Edt_CidRes2, {Edt_EstRes2, LblUfJur}},
        {Edt_CidEntr, {Edt_EstEntr, LblUfOutros1}},
        {Edt_CidCob, {Edt_EstCob, LblUfOutros2}},
    };
    for (const auto& [edit, estado] : enderecos)
        if (edit == cidade)
            EstadoDaCidade(cidade->text(), estado.first, estado.second);
}

void TFrm_DetalhesClientes::CepExit(QLineEdit* edit)
{
    if (MascaraVaziaCliente(edit))
        return;
    // An empty answer means the CEP was refused: the edit is emptied and takes the focus back. As
    // a blank CEP passes the test above, the clerk can then leave the field without one.
    const QString cep = CepVerificadoParceiro(MascaradoCliente(edit));
    edit->setText(cep);
    if (cep.isEmpty())
        edit->setFocus();
}

// Brings an amount to its standard form when it is left: "1234,5" with a precision of 2 becomes
// "1.234,50" with `milhares` and "1234,50" without. An empty edit becomes "0,00"; a text that is
// no number is kept for correction and the focus returns to it.
void TFrm_DetalhesClientes::ValorExit(QLineEdit* edit, int precisao, bool milhares)
{
    if (edit->text().trimmed().isEmpty()) {
        edit->setText(QStringLiteral("0,00"));
        return;
    }
    double v = 0;
    if (!LeValor(edit->text(), &v)) {
        AvisoUsuario(QStringLiteral("Valor inválido."), QStringLiteral("OK"), QStringLiteral("I"));
        edit->setFocus();
        return;
    }
    edit->setText(br::number(v, precisao, milhares));
}

void TFrm_DetalhesClientes::Edt_CpfExit()
{
    // The search for another client with the same number runs when SaidaCpfParceiro answers true.
    // It compares the number without its mask, so the dots and the dash play no part.
    if (SaidaCpfParceiro(Edt_Cpf))
        AvisoDuplicado(QStringLiteral("CPF"), TiraMascara(MascaradoCliente(Edt_Cpf), QStringLiteral("Cpf")),
                       QStringLiteral("Este CPF já existe para o cliente "));
}

void TFrm_DetalhesClientes::Edt_CgcExit()
{
    // A blank number, or one that is still as it was read from the row, is not judged. An old
    // client whose stored number would be refused can so be altered in other fields without the
    // check standing in the way.
    if (MascaraVaziaCliente(Edt_Cgc) || DocumentoComoLido(Edt_Cgc))
        return;
    if (!VerificaCpfCnpj(MascaradoCliente(Edt_Cgc), QStringLiteral("Cgc"))) {
        Edt_Cgc->setFocus();
        return;
    }
    AvisoDuplicado(QStringLiteral("CGC"), TiraMascara(MascaradoCliente(Edt_Cgc), QStringLiteral("Cgc")),
                   QStringLiteral("Este CNPJ já existe para o cliente "));
}

void TFrm_DetalhesClientes::AvisoDuplicado(const QString& coluna, const QString& valor, const QString& inicio)
{
    if (!DmQuiroval)
        return;
    // Filled inside the protected block and shown after it, so the local query is already gone
    // when the message waits for the clerk. It stays empty when no other client was found or the
    // search failed, and then nothing is said.
    QString mensagem;
    protegido([&] {
        const bool inclusao = windowTitle() == kCaptionInclusaoClientes;
        QVariant codigo = InteiroParceiro(CodigoDoTipo());
        // An alteration whose label holds no number takes the code from the row on which the
        // client list stands, so that the client itself can still be left out of the search.
        if (!inclusao && codigo.isNull() && DmQuiroval->Qr_Clientes->active() && !DmQuiroval->Qr_Clientes->isEmpty())
            codigo = DmQuiroval->Qr_Clientes->fieldByName(QStringLiteral("CDCLIE")).asInteger();
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // For an alteration the text ends in "and CdClie<>:cdclie"; without it a client would be
        // reported as a duplicate of itself. `coluna` goes into the text as it is, so it must be a
        // fixed column name like the two passed here, while the typed value is bound as a
        // parameter.
        q.setSql(QStringLiteral("Select CdClie, Nome, CdCom from Clientes where ") + coluna + QStringLiteral("=:valor")
                 + (inclusao ? QString() : QStringLiteral(" and CdClie<>:cdclie")));
        q.setParam(QStringLiteral("valor"), valor);
        if (!inclusao)
            q.setParam(QStringLiteral("cdclie"), codigo);
        q.open();
        if (q.eof())
            return;
        // A user tied to a representative is told of a client of another one without its name.
        const RestricaoClientes r = RestricaoClientes::DoUsuario();
        // Both openings end in "o cliente ", 10 characters, which are cut off here: "Este CPF já
        // existe para o cliente " becomes "Este CPF já existe para um cliente de outro
        // representante.". A new opening must have the same ending, or the sentence would lose
        // other words.
        if (r.Ativa() && q.fieldByName(QStringLiteral("CDCOM")).asString().trimmed() != r.cdcom)
            mensagem = inicio.left(inicio.size() - QStringLiteral("o cliente ").size())
                       + QStringLiteral("um cliente de outro representante.");
        else
            mensagem = inicio + q.fieldByName(QStringLiteral("CDCLIE")).asString() + QStringLiteral(" - ")
                       + q.fieldByName(QStringLiteral("NOME")).asString();
    });
    if (mensagem.isEmpty())
        return;
    AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
    // A warning: a save started from the field goes on.
    SaidaSoAvisa(this);
    if (coluna == QLatin1String("CPF"))
        Edt_Cpf->setFocus();
}

void TFrm_DetalhesClientes::Edt_NascimentoExit()
{
    if (!MascaraVaziaCliente(Edt_Nascimento) && !EhData(MascaradoCliente(Edt_Nascimento))) {
        AvisoUsuario(QStringLiteral("Data inválida."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Nascimento->setFocus();
    }
}

void TFrm_DetalhesClientes::Edt_DtEmisExit()
{
    if (!MascaraVaziaCliente(Edt_DtEmis) && !EhData(MascaradoCliente(Edt_DtEmis))) {
        AvisoUsuario(QStringLiteral("Data inválida."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_DtEmis->setFocus();
    }
}

// Unlike the dates of the person's page, a wrong text is erased here and the focus is not taken
// back, so the clerk goes on with the field blank.
void TFrm_DetalhesClientes::DataRegistroExit(QLineEdit* edit)
{
    if (!MascaraVaziaCliente(edit) && !EhData(MascaradoCliente(edit))) {
        AvisoUsuario(QStringLiteral("Data incorreta."), QStringLiteral("OK"), QStringLiteral("I"));
        edit->clear();
    }
}

void TFrm_DetalhesClientes::BtnFotoClick()
{
    const QString caminho = ui::openFileName(this, QStringLiteral("Foto do cliente"), QString(),
                                             QStringLiteral("Jpge (*.jpg);;Bmp (*.bmp)"));
    // A cancelled dialog changes nothing.
    if (caminho.isEmpty())
        return;
    // A path longer than the edit's limit is refused whole. QLineEdit would cut it to maxLength,
    // and the shortened path would lead to no photo.
    if (!CaminhoDeFotoCabe(caminho, Edt_CaminhoFoto->maxLength()))
        return;
    Edt_CaminhoFoto->setText(caminho);
    CarregaFoto();
}

// ------------------------------------------------------------------ the code check

bool TFrm_DetalhesClientes::DescricoesF2()
{
    // Looks the codes up in their tables, refreshes the labels beside them and answers false when
    // one is refused, which stops the save. The list is built anew at each call, since part of it
    // depends on the page in front. The messages are named here because several edits share them.
    const QString kEstado = QStringLiteral("A sigla do estado não foi encontrada.");
    const QString kBairro = QStringLiteral("O código do bairro não foi encontrado.");
    const QString kCidade = QStringLiteral("O código da cidade não foi encontrado.");
    const QString kComis = QStringLiteral("O código do representante não foi encontrado.");
    const QString kTransp = QStringLiteral("O código do transportador não foi encontrado.");
    const auto texto = [](QLineEdit* e, QLabel* r, const char* campo, const char* tabela, const char* chave,
                          const QString& mensagem) {
        return CodigoConferido{e, r, QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela),
                               BuscaCodigo::Texto, mensagem};
    };
    // The same entry as `texto` with one difference: the code is looked up as a number. It serves
    // the districts, the cities and the carriers, whose columns DeclaraCampos declares as
    // integers, while states and short codes are compared as text.
    const auto numero = [&](QLineEdit* e, QLabel* r, const char* campo, const char* tabela, const char* chave,
                            const QString& mensagem) {
        CodigoConferido c = texto(e, r, campo, tabela, chave, mensagem);
        c.busca = BuscaCodigo::Numero;
        return c;
    };
    const auto transportador = [&](QLineEdit* e, QLabel* r) {
        // Only carriers.
        CodigoConferido c = numero(e, r, "RAZAO", "FORNEC", "CDFRN", kTransp);
        // Carriers share the FORNEC table with the other suppliers. With this filter the code of a
        // supplier of another kind counts as not found, even though its row exists.
        c.filtroCampo = QStringLiteral("TIPO");
        c.filtroValor = QStringLiteral("T");
        return c;
    };
    QList<CodigoConferido> codigos = {
        texto(Edt_cla, lblcla, "DescEquip", "Equipamentos", "CdEquip", QStringLiteral("A classificação do cliente não foi encontrada.")),
        texto(Edt_EstRes, LblUfRes, "DescrEst", "Estado", "CdEst", kEstado),
        texto(Edt_EstRes2, LblUfJur, "DescrEst", "Estado", "CdEst", kEstado),
        texto(Edt_EstEntr, LblUfOutros1, "DescrEst", "Estado", "CdEst", kEstado),
        texto(Edt_EstCob, LblUfOutros2, "DescrEst", "Estado", "CdEst", kEstado),
        numero(Edt_BaiRes, LblBaiRes, "Bairro", "Bairro", "CodBai", kBairro),
        numero(Edt_BaiRes2, LblBaiJur, "Bairro", "Bairro", "CodBai", kBairro),
        numero(Edt_baiEntr, LblBaiOutros1, "Bairro", "Bairro", "CodBai", kBairro),
        numero(Edt_BaiCob, LblBaiOutros2, "Bairro", "Bairro", "CodBai", QStringLiteral("O código do Bairro não foi encontrado.")),
        numero(Edt_CidRes, LblCidRes, "Cidade", "Cidade", "CodCid", kCidade),
        numero(Edt_CidRes2, LblCidJur, "Cidade", "Cidade", "CodCid", kCidade),
    };
    // The delivery and billing cities only while their page shows, the other data's codes likewise.
    if (PageControle->currentWidget() == TsEnderecos)
        codigos << numero(Edt_CidEntr, LblCidadeOutros1, "Cidade", "Cidade", "CodCid", kCidade)
                << numero(Edt_CidCob, LblCidadeOutros2, "Cidade", "Cidade", "CodCid", kCidade);
    if (PageControle->currentWidget() == TsOutrosDados)
        codigos << texto(Edt_CdArea, LblArea, "DescrArea", "Area", "CdArea", QStringLiteral("O código da área não foi encontrado."))
                << texto(Edt_CdCom, LblComis, "nomeComis", "comis", "CDCOM", kComis)
                << texto(Edt_CdCom1, LblComis1, "nomeComis", "comis", "CDCOM", kComis)
                << texto(Edt_CdCom2, LblComis2, "nomeComis", "comis", "CDCOM", kComis)
                << texto(Edt_CdMpg, LblMpg, "DescrMeio", "MeioPgto", "CDMPG",
                         QStringLiteral("O código do meio de pagamento não foi encontrado."))
                << texto(Edt_Fp, lblfpg, "Descricao", "FormaPgto", "CDFPG",
                         QStringLiteral("O código da forma de pagamento não foi encontrado."))
                << texto(Edt_CdLoja, LblLocal, "Fantasia", "Loja", "CDLOJA", QStringLiteral("O código da empresa não foi encontrado."))
                << texto(Edt_CdRat, LblRamo, "DescrRat", "Ramo", "CdRat",
                         QStringLiteral("O código do ramo de atividade não foi encontrado."));
    // The three carriers are added whichever page is in front, two from the addresses and one from
    // the freight page.
    codigos << transportador(Edt_Transportador1, Lblnome1) << transportador(Edt_Transportador2, lblnome2)
            << transportador(Edt_Transportador, LblNome);
    // The function given here runs for a refused code. The page has to come first: an edit on a
    // page that is not in front is not visible and could not take the focus.
    return ConfereDescricoes(codigos, [this](const CodigoConferido& c, const QString&) {
        // The refused edit's page comes to the front.
        MostraPaginaDe(c.edit);
        c.edit->setFocus();
    });
}

// ------------------------------------------------------------------ the save

int TFrm_DetalhesClientes::PegaCodigoGerado()
{
    // A generator's value is not given back by a rollback. An inclusion that fails leaves a gap in
    // the codes, and the next attempt takes a new one.
    return static_cast<int>(DmQuiroval->DbQuiroval.nextValue(QStringLiteral("GEN_CLIENTE")));
}

void TFrm_DetalhesClientes::Btn_SalvarClick()
{
    if (!Inclusao() && !Alteracao())
        return;
    // Whatever the save reads first (the user's restriction, the lookups), a lost connection is
    // told as the save's: nothing of it was saved. What follows its commit is not.
    std::optional<GravacaoEmCurso> emCurso(std::in_place);
    const int tipo = DbRgTipoCliente->ItemIndex();
    // Tells the message, brings the edit's page to the front and focuses it. It returns nothing,
    // as this method does, which is what lets `return falha(...)` tell and leave in one statement.
    auto falha = [&](QWidget* edit, const QString& mensagem) {
        AvisoUsuario(mensagem, QStringLiteral("OK"), QStringLiteral("I"));
        MostraPaginaDe(edit);
        edit->setFocus();
        return;
    };
    // 1. The document of the kind chosen, when it was typed or changed: one stored as it is stays.
    if (tipo == 1 && !MascaraVaziaCliente(Edt_Cgc) && !DocumentoComoLido(Edt_Cgc)
        && !VerificaCpfCnpj(MascaradoCliente(Edt_Cgc), QStringLiteral("Cgc"))) {
        Edt_Cgc->setFocus();
        return;
    }
    if (tipo == 0 && !MascaraVaziaCliente(Edt_Cpf) && !DocumentoComoLido(Edt_Cpf)
        && !VerificaCpfCnpj(MascaradoCliente(Edt_Cpf), QStringLiteral("Cpf"))) {
        Edt_Cpf->setFocus();
        return;
    }
    // 2. The field being typed is left through Edt_Focus, so that its exit check runs (a
    // half-typed CEP is told) before anything is read.
    if (!ConcluiEdicao(this, Edt_Focus))
        return;
    // Comes after the exit of the field being typed, so a code typed last is looked up too. It has
    // already shown the code it refuses, so there is nothing to add here.
    if (!DescricoesF2())
        return;
    // Asked again because Enter or a shortcut may start a save from another field; for a
    // registration already proposed on exit the result is the same.
    if (tipo == 1)
        PropoeContribuinte();
    if (tipo < 0) {
        AvisoUsuario(QStringLiteral("Informe se o tipo do cliente é pessoa física ou pessoa jurídica."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        DbRgTipoCliente->setFocus();
        return;
    }
    if (tipo == 0 && Edt_nome->text().trimmed().isEmpty())
        return falha(Edt_nome, QStringLiteral("Nome da pessoa física não foi preenchido."));
    if (tipo == 1 && Edt_Nome2->text().trimmed().isEmpty())
        return falha(Edt_Nome2, QStringLiteral("O campo razão social não foi preenchido."));
    // Numbers and dates are read before anything is written: a wrong one is told, and nothing lost.
    for (QLineEdit* e : {tipo == 0 ? Edt_LimCred : Edt_LimCred2, Edt_Desconto, Edt_Icms}) {
        double v = 0;
        if (!LeValor(e->text(), &v))
            return falha(e, QStringLiteral("Valor inválido."));
    }
    // The four registration dates are on a page common to both kinds. The birth and issue dates
    // join for a person alone, since for a firm their columns are written null and their edits are
    // not in use.
    QList<QLineEdit*> datas = {Dtp_DataPol, Dtp_DataMex, Dtp_DataPol1, Dtp_DataMex1};
    if (tipo == 0)
        datas << Edt_Nascimento << Edt_DtEmis;
    for (QLineEdit* e : datas)
        if (!DataCliente(e))
            return falha(e, QStringLiteral("Data inválida."));
    // A user tied to a representative keeps the clients of that representative.
    const std::optional<RestricaoClientes> lida = RestricaoDoUsuarioCliente();
    if (!lida)
        return;
    const RestricaoClientes& restricao = *lida;
    // Compared as trimmed text and not as numbers, so "1" is not taken for "001".
    if (restricao.Ativa() && Edt_CdCom->text().trimmed() != restricao.cdcom)
        return falha(Edt_CdCom, QStringLiteral("O representante 1 do cliente tem que ser o seu representante (")
                                    + restricao.cdcom + QStringLiteral(")."));

    int codigo = 0;
    // True in one case: an earlier inclusion whose commit was in doubt turned out to be in the
    // table. Writing is then skipped, `codigo` holds that client's code, and the rest of the
    // method finishes as after an ordinary save.
    bool jaFeita = false;
    try {
        jaFeita = GravacaoIncertaFeita(codigo);
    }
    catch (const std::exception& e) {
        // The question could not be answered, so nothing is written: saving without the answer
        // could register the client twice. The mark stays up, and the next save asks again.
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval, e);
        return;
    }
    if (!jaFeita) {
        if (!Grava(codigo))
            return;
        if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval)) {
            // A commit that fails may still have reached the server before the connection was
            // lost. The mark makes the next save look in the table, through GravacaoIncertaFeita,
            // before it writes anything; a commit known to have failed leaves it down.
            gravacaoIncerta_ = DmQuiroval->IBTransactionQuiroval.lastCommitUncertain();
            return;
        }
    }
    emCurso.reset();
    // Left as a property of the window, so that the code of the saved client can still be read
    // from outside after the editor closes.
    setProperty(TFrm_TelaCampo::ChaveIncluida, codigo);
    // The list is brought to the saved client under the user's own restriction. For a restricted
    // user the select gains "where" and the condition, and the function at the end binds what that
    // condition needs; otherwise the text ends after the table's name.
    LocalizaGravadoParceiro(*DmQuiroval->Qr_Clientes, QStringLiteral("CDCLIE"), codigo,
                            QStringLiteral("Select * from Clientes ")
                                + (restricao.Ativa() ? QStringLiteral("where ") + restricao.Condicao() : QString()),
                            [&](Query& lista) { restricao.Vincula(lista); });
    // An optician's installation takes the new client's prescriptions at once.
    if (Inclusao()) {
        // Stays empty when Config has no row or cannot be read. The prescriptions then do not
        // open, and the save, already committed, goes on to close the editor.
        QString grau;
        protegido([&] {
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QStringLiteral("Select Grau from Config"));
            q.open();
            if (!q.eof())
                grau = q.field(0).asString().trimmed();
            q.close();
        });
        if (grau == QLatin1String("S"))
            AbreGrau();
    }
    saindo_ = true;
    FormClose();
    accept();
}

// Writes without committing. True leaves the transaction open for GravaTransacao in
// Btn_SalvarClick; false means that the transaction was undone here and the user told, so the
// caller just leaves.
bool TFrm_DetalhesClientes::Grava(int& codigo)
{
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const bool pessoa = DbRgTipoCliente->ItemIndex() == 0;
    try {
        if (Inclusao()) {
            // The label receives the new code at once. If the write throws, the handler below
            // empties it again, so a code that was not saved does not stay on the screen.
            codigo = PegaCodigoGerado();
            (pessoa ? LblCodigo : LblCodigo2)->setText(QString::number(codigo));
        } else {
            codigo = CodigoDoTipo().toInt();
        }
        ClienteGravado cliente;
        cliente.codigo = codigo;
        cliente.inclusao = Inclusao();
        cliente.valores = ValoresDoTipoCliente(campos_);
        // The complement's fields carry no condition of kind and each column appears once, so the
        // plain reading is enough. The client row needs ValoresDoTipoCliente because its columns
        // repeat across the two pages.
        cliente.complemento = ValoresCamposTela(camposComplemento_);
        // Only over the client as shown: one deleted or changed elsewhere is refused.
        cliente.lido = &lido_;
        cliente.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
        cliente.agora = QDateTime::currentDateTime();
        // Kept before the write, since after a commit in doubt this is what tells whether the row
        // got through: LinhaJaGravada compares it with the table. It holds the editor's values,
        // without the stamps that GravaCliente adds to its own copy.
        gravado_ = LinhaCadastro{QStringLiteral("CLIENTES"), {QStringLiteral("CDCLIE")}, {codigo}, cliente.inclusao, cliente.valores};
        if (!GravaCliente(t, cliente)) {
            // Nothing of the save may stay when the client row was not written.
            DesfazTransacao(t);
            AvisoUsuario(Inclusao() ? QStringLiteral("A inclusão não foi feita, por favor, verifique o código do cliente.")
                                    : QStringLiteral("A alteração não foi feita, por favor, verifique o código do cliente."),
                         QStringLiteral("OK"), QStringLiteral("I"));
            return false;
        }
    }
    catch (const std::exception& e) {
        if (Inclusao())
            (pessoa ? LblCodigo : LblCodigo2)->clear();
        DesfazTransacao(t, e);
        return false;
    }
    return true;
}

// Settles a save whose commit was in doubt, with three outcomes. Not in the table: false, and the
// save is made again. An inclusion found there: true, with its code, so no second client is
// inserted. An alteration found there: false, but with `lido_` read again, because the row now
// differs from the old copy by this editor's own change and would otherwise be refused as altered
// elsewhere.
bool TFrm_DetalhesClientes::GravacaoIncertaFeita(int& codigo)
{
    if (!gravacaoIncerta_)
        return false;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // Still in doubt while this read fails: the next save asks again.
    const bool feita = gravado_ && LinhaJaGravada(t, *gravado_);
    gravacaoIncerta_ = false;
    // Moved out and cleared, so that the record of one doubtful save is not compared again on a
    // later one.
    const std::optional<LinhaCadastro> incerta = std::move(gravado_);
    gravado_.reset();
    if (!feita)
        return false;   // not done: saved again as it stands (an inclusion under a new code)
    codigo = incerta->chave.value(0).toInt();
    if (incerta->inclusao)
        return true;    // the client is in: a second insert would register it twice
    // The alteration was done: the row as it stands is this editor's own save, which goes on over it.
    Query q(DmQuiroval->DbQuiroval, t);
    q.setSql(QStringLiteral("select * from CLIENTES where CDCLIE = :CDCLIE"));
    q.setParam(QStringLiteral("CDCLIE"), codigo);
    q.open();
    // When the client has been deleted meanwhile there is no row to keep: `lido_` stays as it was,
    // and the write that follows is the one to refuse it.
    if (!q.eof())
        lido_.Guarda(QStringLiteral("CLIENTES"), {{QStringLiteral("CDCLIE"), q.fieldByName(QStringLiteral("CDCLIE")).value()}}, q);
    q.close();
    return false;
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesClientes::Btn_SairClick()
{
    // Asked only while there is something to save.
    if (ConfirmaSaidaParceiro(Btn_Salvar->isEnabled()))
        Fecha();
}

void TFrm_DetalhesClientes::FechaTabelas()
{
    // The queries are named by member pointers and not through DmQuiroval, so this method does not
    // touch the data module itself. Qr_ProdCli belongs to the editor and not to the module, which
    // is why it is closed by the function at the end.
    FechaTabelasParceiro({&TDmQuiroval::Qr_Bairro, &TDmQuiroval::Qr_Cidade, &TDmQuiroval::Qr_Estado,
                          &TDmQuiroval::Qr_Area, &TDmQuiroval::Qr_Func, &TDmQuiroval::Qr_Local, &TDmQuiroval::Qr_MeioPg,
                          &TDmQuiroval::Qr_Ramo, &TDmQuiroval::Qr_Grau},
                         [this] {
                             if (Qr_ProdCli)
                                 Qr_ProdCli->close();
                         });
}

// ------------------------------------------------------------------ the document forms' lookup

BuscaTelaCampo BuscaClientesDocumento(ColunasBuscaClientes colunas)
{
    // Written once and used twice: within the full select, and with "where " in front as the
    // separate condition. Both must choose the same clients, so the restriction to active ones
    // belongs here and not in either of them.
    const QString condicao = QStringLiteral("Clientes.STATUS = 'A'");
    BuscaTelaCampo b;
    b.consulta = DmQuiroval ? DmQuiroval->Qr_Clientes : nullptr;
    b.sql = QStringLiteral("select * from Clientes where ") + condicao;
    b.tabela = QStringLiteral("Clientes");
    b.condicao = QStringLiteral("where ") + condicao;
    b.ordem = QStringLiteral(" order by Nome");
    b.chave = QStringLiteral("CdClie");
    b.titulo = QStringLiteral("Clientes");
    b.entradaInclusao = QStringLiteral("Clientes");
    b.tituloPesquisa = QStringLiteral("Pesquisa em clientes");
    // The columns grow with the kind asked for. `Nomes` leaves after the two names, `Documentos`
    // after the CNPJ and the CPF, and the others go on to the representative and the address. A
    // column added further down does not reach the kinds that have already returned.
    b.colunas = {{QStringLiteral("cdclie"), QStringLiteral("Código"), 60}};
    if (colunas == ColunasBuscaClientes::Nomes) {
        b.colunas << ColunaBusca{QStringLiteral("Nome"), QStringLiteral("Nome"), 420}
                  << ColunaBusca{QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia"), 400};
        b.tituloPesquisa.clear();
        return b;
    }
    b.colunas << ColunaBusca{QStringLiteral("Nome"), QStringLiteral("Nome/Razão Social"), 310}
              << ColunaBusca{QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia "), 250}
              << ColunaBusca{QStringLiteral("CGC"), QStringLiteral("CNPJ "), 140}
              << ColunaBusca{QStringLiteral("CPF"), QStringLiteral("CPF "), 140};
    if (colunas == ColunasBuscaClientes::Documentos)
        return b;
    b.colunas << ColunaBusca{QStringLiteral("CdCom"), QStringLiteral("Representante ")};
    if (colunas == ColunasBuscaClientes::Endereco)
        b.colunas << ColunaBusca{QStringLiteral("Logradouro"), QStringLiteral("Logradouro"), 140};
    // The street's name stands between its type and its number, so `Endereco` is tested once
    // before it and once after it, to keep the columns in the order of an address.
    b.colunas << ColunaBusca{QStringLiteral("EndRes"), QStringLiteral("Endereço"), 310};
    if (colunas == ColunasBuscaClientes::Endereco)
        b.colunas << ColunaBusca{QStringLiteral("Numero"), QStringLiteral("Número"), 250}
                  << ColunaBusca{QStringLiteral("Complemento"), QStringLiteral("Complemento"), 250};
    return b;
}

bool AbreBuscaClientes(BuscaTelaCampo busca, QLineEdit* edit, QLabel* rotulo, bool comoNaLista)
{
    // The search arrives by value and is narrowed here to the clients the user may see, without
    // touching the caller's copy. False means that this could not be done and that no window was
    // opened; true says that the search was opened, not that a client was chosen.
    if (!RestringeBuscaClientes(busca))
        return false;
    auto* inclusao = Frm_DetalhesClientes = new TFrm_DetalhesClientes;
    inclusao->setWindowTitle(kCaptionInclusaoClientes);
    // Gives the new client the defaults of the list: no kind, status active, item 1 of the
    // presence indicator. Without it the editor keeps what its constructor set, and FormShow still
    // fills in the store and the representative.
    if (comoNaLista)
        inclusao->PreparaInclusao();
    // AbreBusca frees the editor when nothing showed it.
    AbreBusca(busca, edit, rotulo, inclusao);
    return true;
}

void BuscaClientes(QLineEdit* edit, QLabel* rotulo, bool documentos)
{
    if (!Frm_principal || !DmQuiroval)
        return;
    BuscaTelaCampo b = BuscaClientesDocumento(documentos ? ColunasBuscaClientes::Documentos : ColunasBuscaClientes::Nomes);
    // The shared preparation leaves this field empty; here it names the column whose text goes
    // beside the code.
    b.descricao = QStringLiteral("Nome");
    AbreBuscaClientes(b, edit, rotulo, false);
    // Given back whatever came of the search, refused ones included, so the clerk goes on from the
    // code.
    edit->setFocus();
}
