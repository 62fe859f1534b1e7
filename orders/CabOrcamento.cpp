/*
 * Provides the common body of the quote header dialogs: it builds their fields, line table, grid
 * and buttons, loads a stored quote, checks the representative and controls leaving. The lines
 * live in the in-memory ClientDataSet, which the grid displays and Linhas() reads back as a list.
 * The line table must be created before the grid, and the grid before the bottom buttons, since
 * each step uses the object made by the one before. Two states are kept in widgets: the caption
 * tells a new quote from a stored one, and an enabled save button means there are unsaved changes.
 */
#include "orders/CabOrcamento.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "platform/Dialogs.h"
#include "registers/DetalhesFun.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace {

// Leaving a quote header: `gravado`, the stored quote's number (0: never saved). True when the
// header may close.
bool PodeSairDoCabOrcamento(int gravado, bool semLinhas, bool alterado)
{
    // A stored quote left without lines is deleted, after a yes, and this question replaces the
    // one about unsaved changes. For example, number 57 with no lines asks about deletion, while
    // 57 with lines and pending changes asks about leaving without saving.
    if (gravado > 0 && semLinhas) {
        if (!AvisoUsuario(QStringLiteral("Você não cadastrou nenhum produto, se sair agora este orçamento será "
                                         "excluído, confirma exclusão ?"),
                          QStringLiteral("SN"), QStringLiteral("P")))
            return false;
        // The deletion is committed before the window may close; a failure in the delete or in the
        // commit returns false and keeps the header open.
        Transaction& t = DmQuiroval->IBTransactionQuiroval;
        try {
            TOrcamentosVenda(t).Exclui(gravado);
            if (!GravaTransacao(t))
                return false;
        } catch (const std::exception& e) {
            DesfazTransacao(t, e);
            return false;
        }
    } else if (alterado &&
               !AvisoUsuario(QStringLiteral("Deseja sair sem gravar ?"), QStringLiteral("SN"), QStringLiteral("P"))) {
        return false;
    }
    // Reached only when leaving has been accepted, so a refused exit does not close the auxiliary
    // tables.
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    return true;
}

} // namespace

TCabOrcamento::TCabOrcamento(QWidget* parent) : TDialogoComSaida(parent) {}

Transaction& TCabOrcamento::Transacao()
{
    return DmQuiroval->IBTransactionQuiroval;
}

QString TCabOrcamento::Loja()
{
    // Without a main window there is no current company to ask, and store 001 is used.
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QStringLiteral("001");
}

void TCabOrcamento::CriaNumeroEData(const QString& rotulo)
{
    RotuloEm(this, rotulo, 10, 8);
    // Starts empty, and an empty label reads as "no number" in NumeroDoOrcamento, which takes the
    // quote's number from this text.
    LblOrcamento = RotuloEm(this, QString(), 100, 8);
    LblOrcamento->setObjectName(QStringLiteral("LblOrcamento"));
    LblOrcamento->setMinimumWidth(80);
    RotuloEm(this, QStringLiteral("Data"), 10, 30);
    Dtp_Data = new QDateEdit(QDate::currentDate(), this);
    Dtp_Data->setObjectName(QStringLiteral("Dtp_Data"));
    Dtp_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Data->setGeometry(10, 48, 110, 22);
    // The filter gives the date the same key handling as the other fields and reports its loss of
    // focus to SaidaDoCampo.
    Dtp_Data->installEventFilter(this);
}

void TCabOrcamento::CriaRepresentante(int x, int xNome, int larguraNome)
{
    RotuloEm(this, QStringLiteral("Representante"), x, 30);
    Edt_CdCom = CaixaEm(this, "Edt_CdCom", x, 48, 50, 3, this);
    BtnComis = new QToolButton(this);
    BtnComis->setObjectName(QStringLiteral("BtnComis"));
    BtnComis->setText(QStringLiteral("..."));
    BtnComis->setToolTip(QStringLiteral("Pesquisa Comissionados"));
    BtnComis->setGeometry(x + 52, 48, 24, 22);
    LblComis = RotuloEm(this, QString(), xNome, 52);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    LblComis->setMinimumWidth(larguraNome);
}

void TCabOrcamento::CriaPrazos(QWidget* pai, const std::function<QPoint(int)>& posicao, bool comRotulos)
{
    // The boxes are appended in order, so index 0 of Edt_prazo is the first term; Prazos and
    // MostraPrazos depend on that. The caller supplies the position of each index, and the
    // optional label goes 24 pixels to its left.
    for (int i = 0; i < 12; ++i) {
        const QPoint p = posicao(i);
        if (comRotulos)
            RotuloEm(pai, QStringLiteral("%1ª").arg(i + 1), p.x() - 24, p.y() + 2);
        // The name is built in a temporary that lives until the end of this statement, so the
        // pointer to it must not be kept. Index 0 gives Edt_prazo1 and index 11 gives Edt_prazo12.
        QLineEdit* e = CaixaEm(pai, QStringLiteral("Edt_prazo%1").arg(i + 1).toLatin1().constData(), p.x(), p.y(), 40, 3, this);
        AceitaSoNumeros(e);
        Edt_prazo << e;
    }
}

void TCabOrcamento::CriaTabelaDeLinhas(bool itemEDiferenca)
{
    // Item and Dif exist only when itemEDiferenca is true, so code common to both layouts must
    // look for them with findField, as Linhas does, and not assume they are there.
    ClientDataSet = new MemTable(this);
    // The description as wide as the stored column, in both headers: each keeps the other's lines whole.
    if (itemEDiferenca)
        DefineCamposDaLinha(*ClientDataSet, {{"Item", FieldType::Integer}, {"SeqCadastro", FieldType::Integer},
                                             {"CDMRC", FieldType::String, 14}, {"Embalagem", FieldType::String, 10},
                                             {"descricao", FieldType::String, 70}, {"Marca", FieldType::String, 20},
                                             {"CdmrcFrn", FieldType::String, 25}, {"PrazoEntrega", FieldType::String, 10},
                                             {"QtOrcamento", FieldType::Float}, {"PrUnit", FieldType::Float},
                                             {"Desconto", FieldType::Float}, {"Dif", FieldType::Float}});
    else
        DefineCamposDaLinha(*ClientDataSet, {{"SeqCadastro", FieldType::Integer}, {"CDMRC", FieldType::String, 14},
                                             {"Embalagem", FieldType::String, 10}, {"descricao", FieldType::String, 70},
                                             {"Marca", FieldType::String, 20}, {"CdmrcFrn", FieldType::String, 25},
                                             {"PrazoEntrega", FieldType::String, 10}, {"QtOrcamento", FieldType::Float},
                                             {"PrUnit", FieldType::Float}, {"Desconto", FieldType::Float}});
    // Total is derived from price, discount and quantity rather than typed in, and is declared
    // before createDataSet so that it belongs to the table's structure.
    ColunaValorDaLinha(*ClientDataSet, "Total", "PrUnit", "Desconto", "QtOrcamento");
    ClientDataSet->createDataSet();
    // Keeps the lines in sequence order, which places copied lines, numbered after the existing
    // ones, at the end.
    ClientDataSet->setIndexFieldNames(QStringLiteral("SeqCadastro"));
    FormataMoedaDaLinha(*ClientDataSet, {"PrUnit", "Desconto", "Total"});
    if (itemEDiferenca)
        FormataMoedaDaLinha(*ClientDataSet, {"Dif"});
    if (Frm_principal && !Frm_principal->FormatoDecimais.isEmpty())
        ClientDataSet->setDisplayFormat(QStringLiteral("QtOrcamento"), Frm_principal->FormatoDecimais);
}

void TCabOrcamento::CriaGrade(const QRect& geometria, const QStringList& campos, const QStringList& titulos)
{
    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(geometria);
    // The model reads ClientDataSet directly, so CriaTabelaDeLinhas must have run before this.
    Modelo = new DataSetModel(ClientDataSet, this);
    // With an empty list of fields the model keeps its own default columns.
    if (!campos.isEmpty())
        Modelo->setColumns(campos, titulos);
    Dbg_Grid->setModel(Modelo);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; a double click on a line runs the same handler as the change
    // button.
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TCabOrcamento::CriaBotoesDeBaixo(const QRect& geometria)
{
    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(geometria);
    // Disabled means nothing has changed yet: TFrameBotoesDeBaixo1Btn_SairClick reads this state
    // to decide whether to ask about unsaved changes, so enabling the button has an effect beyond
    // the button itself.
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(false);
    connect(TFrameBotoesDeBaixo1->Btn_Incluir, &TBotaoPainel::clicked, this, &TCabOrcamento::TFrameBotoesDeBaixo1Btn_IncluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Alterar, &TBotaoPainel::clicked, this, &TCabOrcamento::TFrameBotoesDeBaixo1Btn_AlterarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Excluir, &TBotaoPainel::clicked, this, &TCabOrcamento::TFrameBotoesDeBaixo1Btn_ExcluirClick);
    connect(TFrameBotoesDeBaixo1->Btn_Salvar, &TBotaoPainel::clicked, this, &TCabOrcamento::TFrameBotoesDeBaixo1Btn_SalvarClick);
    connect(TFrameBotoesDeBaixo1->Btn_Sair, &TBotaoPainel::clicked, this, &TCabOrcamento::TFrameBotoesDeBaixo1Btn_SairClick);
    // Needs the grid to exist already, so CriaGrade comes first.
    connect(Dbg_Grid, &QTableView::doubleClicked, this, &TCabOrcamento::TFrameBotoesDeBaixo1Btn_AlterarClick);
}

bool TCabOrcamento::Inclusao() const
{
    // The mode is read from the caption written by DefineModo: "Inclusão..." begins with Inclu and
    // "Alteração..." does not. Rewording the caption of a new quote would therefore turn it into a
    // stored one for every caller of this method.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TCabOrcamento::HabilitaSalvar()
{
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
}

QList<LinhaOrcamento> TCabOrcamento::Linhas() const
{
    QList<LinhaOrcamento> linhas;
    MemTable& t = *ClientDataSet;
    const Field* item = t.findField(QStringLiteral("Item"));
    const Field* dif = t.findField(QStringLiteral("Dif"));
    // Reading the lines moves the table's cursor, so the current record is remembered here and
    // restored after the loop; otherwise the user's selected line would change whenever the list
    // is read.
    const int atual = t.recNo();
    const DataSet::ControlsDisabled percurso(t);   // the grid catches up once
    for (t.first(); !t.eof(); t.next()) {
        LinhaOrcamento l;
        l.seqCadastro = t.fieldByName(QStringLiteral("SeqCadastro")).asInteger();
        // Without an item number of its own a line is numbered by its position.
        l.item = item ? item->asInteger() : l.seqCadastro;
        l.produto = t.fieldByName(QStringLiteral("CDMRC")).asString();
        l.embalagem = t.fieldByName(QStringLiteral("Embalagem")).asString();
        l.descricao = t.fieldByName(QStringLiteral("descricao")).asString();
        l.marca = t.fieldByName(QStringLiteral("Marca")).asString();
        l.codigoFabricante = t.fieldByName(QStringLiteral("CdmrcFrn")).asString();
        l.prazoEntrega = t.fieldByName(QStringLiteral("PrazoEntrega")).asString();
        l.quantidade = t.fieldByName(QStringLiteral("QtOrcamento")).asFloat();
        l.prUnit = t.fieldByName(QStringLiteral("PrUnit")).asFloat();
        l.desconto = t.fieldByName(QStringLiteral("Desconto")).asFloat();
        l.dif = dif ? dif->asFloat() : 0;
        linhas << l;
    }
    // A negative record number means there was no current line to return to.
    if (atual >= 0)
        t.moveTo(atual);
    return linhas;
}

// Keeps the proposed item number if no line uses it, and otherwise takes one more than the
// highest. With items 1, 2 and 5, proposing 3 gives 3, while proposing 2 gives 6. In an empty
// table the proposal always stands.
int TCabOrcamento::ItemLivre(int proposto) const
{
    int maior = 0;
    bool ocupado = false;
    for (const LinhaOrcamento& l : Linhas()) {
        maior = std::max(maior, l.item);
        ocupado = ocupado || l.item == proposto;
    }
    return ocupado ? maior + 1 : proposto;
}

// Fills fields of the current record without opening or posting it, which is left to the caller.
// The sequence, item number and difference are not touched.
void TCabOrcamento::EscreveLinha(const LinhaOrcamento& l)
{
    MemTable& t = *ClientDataSet;
    t.fieldByName(QStringLiteral("CDMRC")).setValue(l.produto);
    t.fieldByName(QStringLiteral("descricao")).setValue(l.descricao);
    t.fieldByName(QStringLiteral("Marca")).setValue(l.marca);
    t.fieldByName(QStringLiteral("QtOrcamento")).setValue(l.quantidade);
    t.fieldByName(QStringLiteral("PrUnit")).setValue(l.prUnit);
    t.fieldByName(QStringLiteral("Desconto")).setValue(l.desconto);
}

// Writes the packaging, manufacturer's code and delivery term, which EscreveLinha leaves as they
// are; a caller that wants the line copied with them has to call both.
void TCabOrcamento::EscreveGuardados(const LinhaOrcamento& l)
{
    MemTable& t = *ClientDataSet;
    t.fieldByName(QStringLiteral("Embalagem")).setValue(l.embalagem);
    t.fieldByName(QStringLiteral("CdmrcFrn")).setValue(l.codigoFabricante);
    t.fieldByName(QStringLiteral("PrazoEntrega")).setValue(l.prazoEntrega);
}

QList<LinhaOrcamento> TCabOrcamento::CarregaClientDataSet(int numero, bool comDesconto)
{
    const QList<LinhaOrcamento> linhas = TOrcamentosVenda(Transacao()).CarregaLinhas(numero, Loja(), comDesconto);
    // Stays at 0 when the table is empty, and then the loaded lines keep their stored sequence and
    // item numbers. With 3 lines present, the first copied line gets sequence 4 and item 4, or the
    // highest item plus one if 4 is taken.
    int proxima = int(Linhas().size());
    // Each line is a copy, so renumbering it does not alter the list returned, which holds the
    // lines as they were read.
    for (LinhaOrcamento l : linhas) {
        // Copied lines come after those already in the table, with item numbers of their own.
        if (proxima > 0) {
            l.seqCadastro = ++proxima;
            l.item = ItemLivre(l.seqCadastro);
        }
        // The line is added before the next turn because ItemLivre looks for used numbers in the
        // table itself.
        AdicionaLinha(l);
    }
    return linhas;
}

std::optional<int> TCabOrcamento::NumeroDoOrcamento() const
{
    bool ok = false;
    // An empty or non-numeric label gives no value, which callers must keep apart from a number 0.
    const int numero = LblOrcamento->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(numero) : std::nullopt;
}

QStringList TCabOrcamento::Prazos() const
{
    QStringList prazos;
    // Empty boxes are included, so a term keeps its position in the list.
    for (const QLineEdit* e : Edt_prazo)
        prazos << e->text().trimmed();
    return prazos;
}

void TCabOrcamento::MostraPrazos(const QStringList& prazos)
{
    // value(i) returns an empty text beyond the end of the list, so loading 3 terms also clears
    // boxes 4 to 12 of whatever they showed before.
    for (int i = 0; i < Edt_prazo.size(); ++i)
        Edt_prazo[i]->setText(prazos.value(i));
}

void TCabOrcamento::DefineModo(bool inclusao, const QString& textoEmpresa)
{
    // The caption is more than a title: Inclusao() reads its beginning to tell the modes apart.
    setWindowTitle(inclusao ? QStringLiteral("Inclusão de orçamento da empresa: ") + textoEmpresa
                            : QStringLiteral("Alteração de orçamento da empresa ") + textoEmpresa);
}

// Shows the header of a stored quote and returns what was read. If the number is not found, the
// result is empty and the fields stay as they were. The lines and the representative's name are
// not filled here; FormShow takes care of them.
std::optional<OrcamentoLido> TCabOrcamento::MostraGravado(int numero)
{
    std::optional<OrcamentoLido> o = TOrcamentosVenda(Transacao()).Le(numero);
    if (!o)
        return o;
    const CabecalhoOrcamento& c = o->cabecalho;
    LidoOrcamento = c.lido;
    LblOrcamento->setText(QString::number(numero));
    // A stored quote without a valid date is shown with today's date.
    Dtp_Data->setDate(c.data.isValid() ? c.data : QDate::currentDate());
    Edt_CdCom->setText(c.representante);
    MostraPrazos(c.prazos);
    return o;
}

void TCabOrcamento::BuscaRepresentante(bool incluir, const QString& tituloPesquisa)
{
    BuscaTelaCampo busca = BuscaRepresentantes();
    busca.ordem.clear();   // as the representatives are stored
    busca.tituloPesquisa = tituloPesquisa;
    protegido([&] {
        if (incluir)
            AbreBuscaRepresentantes(busca, Edt_CdCom, LblComis);
        else
            AbreBusca(busca, Edt_CdCom, LblComis);
    });
    // With the focus back on the code, leaving the field passes through eventFilter, which checks
    // the code and refreshes the name.
    Edt_CdCom->setFocus();
}

QString TCabOrcamento::TextoDaLinha(const char* campo) const
{
    return ClientDataSet->fieldByName(QLatin1String(campo)).asString();
}

void TCabOrcamento::MostraItem(QDialog* item)
{
    // The dialog is owned by this method and deleted once it closes, so it must come from new and
    // the caller's pointer is no longer valid afterwards.
    ui::modal(item);
    delete item;
    HabilitaSalvar();
    totaliza();
}

void TCabOrcamento::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the window again must not run FormShow a second time, which would move the focus and
    // repeat the checks.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TCabOrcamento::FormShow()
{
    // Runs before the number and caption are read, so whatever it sets in them takes part in the
    // decision to load lines.
    AoMostrar();
    const std::optional<int> numero = NumeroDoOrcamento();
    // Lines are loaded only for a stored quote with a number and a still empty table, so lines
    // already placed there are not duplicated. LinhasLidas keeps them as they came from the
    // database.
    if (!Inclusao() && numero && ClientDataSet->isEmpty())
        protegido([&] { LinhasLidas = CarregaClientDataSet(*numero); });
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    Descricoesf2();
    totaliza();
    ClientDataSet->first();
    // Done last because Descricoesf2 may have moved the focus to the representative's code.
    CampoInicial()->setFocus();
}

// Fills in the representative's name and returns whether the header may go on. An empty code is
// accepted and clears the name; a code without a name shows a warning and returns false, which
// stops saving from the keyboard.
bool TCabOrcamento::Descricoesf2()
{
    const QString cdcom = Edt_CdCom->text().trimmed();
    if (cdcom.isEmpty()) {
        LblComis->clear();
        return true;
    }
    QString lido;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, Transacao());
        // A new quote accepts only active representatives, while a stored one may keep a
        // representative who has since become inactive.
        q.setSql(Inclusao() ? QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM and STATUS = 'A'")
                            : QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM"));
        q.setParam(QStringLiteral("CDCOM"), cdcom);
        q.open();
        if (!q.eof())
            lido = q.field(0).asString();
    });
    LblComis->setText(lido);
    if (lido.isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do representante não foi encontrado ou então ele pode estar como inativo.\r") +
                         OndeCadastrar(QStringLiteral("Representantes")),
                     QStringLiteral("OK"), QStringLiteral("I"));
        // A disabled field cannot take the focus, so it is asked for only when the user is able to
        // correct the code.
        if (Edt_CdCom->isEnabled())
            Edt_CdCom->setFocus();
        return false;
    }
    return true;
}

void TCabOrcamento::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (!TemLinhaParaEditar(*ClientDataSet))
        return;
    if (ConfirmaExclusaoDoProduto(ClientDataSet->fieldByName(QStringLiteral("descricao")).asString())) {
        // Enabling the save button after a removal makes leaving ask about the change. If this was
        // the last line of a stored quote, leaving offers to delete the quote instead.
        RemoveLinhaAtual();
        HabilitaSalvar();
    }
    totaliza();
}

void TCabOrcamento::TFrameBotoesDeBaixo1Btn_SairClick()
{
    // A new quote is never deleted on leaving, whatever its number shows.
    const std::optional<int> numero = NumeroDoOrcamento();
    // Passing 0 rules out the deletion: a new quote showing number 57 is treated as never saved,
    // and only the question about unsaved changes can appear.
    if (!PodeSairDoCabOrcamento(numero && !Inclusao() ? *numero : 0, ClientDataSet->isEmpty(),
                                TFrameBotoesDeBaixo1->Btn_Salvar->isEnabled()))
        return;
    saindo_ = true;
    // The qualified call goes directly to QDialog's reject, bypassing any override in the classes
    // between.
    QDialog::reject();
}

bool TCabOrcamento::eventFilter(QObject* watched, QEvent* event)
{
    CorDeEdicaoOrcamento(watched, event);
    // The event is not consumed, so the field still handles its own loss of focus. The
    // representative's code is checked at this point, and other watched fields go to SaidaDoCampo.
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edt_CdCom)
            Descricoesf2();
        else
            SaidaDoCampo(watched);
    }
    if (event->type() == QEvent::KeyPress) {
        // The four actions are, in order, next field, previous field, save and leave. Saving by
        // key first checks the representative, so an unknown code does not reach the save handler.
        const TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                [this] {
                                    if (Descricoesf2())
                                        TFrameBotoesDeBaixo1Btn_SalvarClick();
                                },
                                [this] { TFrameBotoesDeBaixo1Btn_SairClick(); }};
        // Returning true consumes the key, so the field does not process it a second time.
        if (TeclaDeEntrada(watched, static_cast<QKeyEvent*>(event), teclas))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CorDeEdicaoOrcamento(QObject* campo, const QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return;
    // The cast gives null for anything that is not a line edit, such as the date field, which
    // keeps its colours. Read-only fields are skipped too, since they cannot be edited.
    auto* e = qobject_cast<QLineEdit*>(campo);
    if (!e || !Frm_principal || e->isReadOnly())
        return;
    QPalette p = e->palette();
    // E asks for the colour of a field being edited and S for that of a field just left.
    p.setColor(QPalette::Base,
               Frm_principal->CoresEdicao(event->type() == QEvent::FocusIn ? QStringLiteral("E") : QStringLiteral("S")));
    e->setPalette(p);
}
