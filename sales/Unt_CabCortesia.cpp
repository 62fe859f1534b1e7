/*
 * Runs the entry window for stock movements other than sales: a header of codes, dates, freight
 * and volumes above a grid of product lines. The lines live in an in-memory table, filled from the
 * database when a stored movement is opened and edited one at a time through a modal item window;
 * the total on screen is recomputed from that table. Header widgets are bound to columns of
 * CABVENDAS by one list of field descriptors, which the base editor uses to load and save. AoAbrir
 * has to run before the window is first shown, because FormShow copies the lines from the query it
 * opens. Whether the window inserts or changes a movement is read from its title, so the title
 * must be set before showing.
 */
#include "sales/Unt_CabCortesia.h"

#include "core/ClientesRepresentante.h"
#include "core/ConcluiEdicao.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/FiltroCampoEntrada.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "core/senha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "partners/TelaClientes.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/DetalhesFun.h"
#include "registers/Unt_OpFiscal.h"
#include "sales/FICHACORTESIA.h"
#include "sales/OutrasMovimentacoes.h"
#include "sales/RegrasVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "sales/Unt_DetalhesMercCortesia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTime>

TFrm_CabCortesia* Frm_CabCortesia = nullptr;

// Gives the table its columns, computed total, formats and starting order. The field definitions
// are cleared first, so calling it on a table that already has some does not add them twice, and
// they must all stand before createDataSet builds the table from them.
void DefineTabelaCortesia(MemTable& t)
{
    t.clearFieldDefs();
    t.addFieldDef(QStringLiteral("item"), FieldType::Integer);
    t.addFieldDef(QStringLiteral("cdmrc"), FieldType::String, 14);
    t.addFieldDef(QStringLiteral("Cor"), FieldType::String, 10);
    t.addFieldDef(QStringLiteral("DescrMerc"), FieldType::String, 40);
    t.addFieldDef(QStringLiteral("Quantidade"), FieldType::Float);
    t.addFieldDef(QStringLiteral("PrUnit"), FieldType::Float);
    t.addFieldDef(QStringLiteral("Frete"), FieldType::Float);
    t.addFieldDef(QStringLiteral("CFOP"), FieldType::String, 8);
    t.addFieldDef(QStringLiteral("ICMS"), FieldType::Float);
    t.addFieldDef(QStringLiteral("IPIPERC"), FieldType::Integer);
    t.addFieldDef(QStringLiteral("IPIVALOR"), FieldType::Float);
    t.addFieldDef(QStringLiteral("NBoleto"), FieldType::Integer);
    t.addFieldDef(QStringLiteral("CdLoja"), FieldType::String, 3);
    t.addFieldDef(QStringLiteral("Tboleto"), FieldType::String, 1);
    t.addFieldDef(QStringLiteral("TipoOper"), FieldType::String, 1);
    t.addFieldDef(QStringLiteral("PrCusto"), FieldType::Float);
    // Total is derived from PrUnit and Quantidade instead of being stored, so no code here writes
    // to it. With PrUnit 2.00 and Quantidade 3 the line shows 6.00.
    ColunaValorDaLinha(t, "Total", "PrUnit", nullptr, "Quantidade");
    // The quantity format is a setting of the main window; without that window, or with the
    // setting blank, the column keeps its default display.
    if (Frm_principal && !Frm_principal->FormatoDecimais.isEmpty())
        t.setDisplayFormat(QStringLiteral("Quantidade"), Frm_principal->FormatoDecimais);
    for (const char* f : {"PrUnit", "Total", "IPIVALOR", "Frete"})
        t.setDisplayFormat(QLatin1String(f), QStringLiteral(",0.00"));
    t.setObjectName(QStringLiteral("ClientDataSet"));
    t.createDataSet();
    // Rows start out ordered by product code, not by item number. Clicking a grid title replaces
    // this order, so code that walks the table must not expect ascending item numbers.
    t.setIndexFieldNames(QStringLiteral("cdmrc"));
}

namespace {

void AvisoCortesia(const QString& texto, const QString& icone = QStringLiteral("I"))
{
    AvisoUsuario(texto, QStringLiteral("OK"), icone);
}

// Trimming lets callers test for an empty result: a column holding only blanks counts as having no
// text, which DescricoesF2 treats as a code not found.
QString TextoCortesia(const QVariantMap& linha, const char* coluna)
{
    return dbvalue::toString(linha.value(QLatin1String(coluna))).trimmed();
}

// A code typed into a numeric edit, as the lookups bind it; null when blank.
QVariant NumeroCortesia(const QLineEdit* e)
{
    // Text that is blank, not a whole number or too large for 64 bits gives an invalid QVariant,
    // while "007" gives 7. Callers either test isValid() or bind the null so that the query
    // matches nothing.
    bool ok = false;
    const qint64 n = e->text().trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Makes an edit whose object name matches its member. A tamanho of zero or less leaves the default
// length limit of QLineEdit, and numeros restricts typing to numbers.
QLineEdit* EditCortesia(QWidget* pai, const char* nome, int tamanho, bool numeros = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    if (numeros)
        AceitaSoNumeros(e);
    return e;
}

TCurencyEdit* MoedaCortesia(QWidget* pai, const char* nome, int decimais)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimalPlaces(static_cast<quint16>(decimais));
    e->setMaxLength(10);
    e->setValue(0);
    return e;
}

} // namespace

// Builds the widgets, then the table and its grid, then the connections and starting values, and
// last the field descriptors and event filters. That order matters: the descriptors copy the
// widget pointers, and the filters go on the edits that exist at that moment.
TFrm_CabCortesia::TFrm_CabCortesia(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_CabCortesia"));
    setWindowTitle(QStringLiteral("Outras movimentações"));
    new TGuardaJanela(this);

    auto* corpo = new QWidget(this);
    corpo->setObjectName(QStringLiteral("PnlCabecalho"));
    corpo->setGeometry(4, 4, 1060, 430);
    TGradeTela g(corpo, 3, 2, 60);
    // Creates the edit, button and description label of one coded field and lays them out as a
    // group. The pointers come in by reference because the members themselves are assigned here;
    // they are unset until this call.
    auto codigo = [&](const QString& rotulo, QLineEdit*& edit, const char* nomeEdit, int tamanho, QPushButton*& botao,
                      const char* nomeBotao, QLabel*& descricao, const char* nomeDescricao,
                      const QString& rotuloDescricao = {}, int vao = 1) {
        edit = EditCortesia(corpo, nomeEdit, tamanho, true);
        botao = CriaBotaoTela(corpo, nomeBotao, QStringLiteral("..."));
        descricao = CriaRotuloTela(corpo, nomeDescricao);
        g.codigo(rotulo, edit, botao, descricao, vao, rotuloDescricao);
    };

    LblBoleto = CriaRotuloTela(corpo, "LblBoleto", 80);
    g.campo(QStringLiteral("Boleto nº"), LblBoleto);
    Dtp_Venda = new QDateEdit(corpo);
    Dtp_Venda->setObjectName(QStringLiteral("Dtp_Venda"));
    Dtp_Venda->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Dtp_Venda->setCalendarPopup(true);
    g.campo(QStringLiteral("Data"), Dtp_Venda);
    codigo(QStringLiteral("Cliente"), Edt_cliente, "Edt_cliente", 9, BtnCliente, "BtnCliente", LblCliente, "LblCliente");
    LblNotaFiscal = EditCortesia(corpo, "LblNotaFiscal", 10, true);
    g.campo(QStringLiteral("Nota fiscal"), LblNotaFiscal);

    codigo(QStringLiteral("Tipo de movimentação"), Edt_Motivo, "Edt_Motivo", 2, BtnMovim, "BtnMovim", LblDsMotivo,
           "LblDsMotivo");
    codigo(QStringLiteral("C.F.O.P"), Edt_CfOp, "Edt_CfOp", 8, BtnCfop, "BtnCfop", LblOperacao, "LblOperacao");
    Edt_Icms = EditCortesia(corpo, "Edt_Icms", 5);
    AceitaSoNumeros(Edt_Icms, true);
    g.campo(QStringLiteral("ICMS %"), Edt_Icms);
    codigo(QStringLiteral("Representante"), Edt_CdCom, "Edt_CdCom", 3, BtnComis, "BtnComis", LblComis, "LblComis");

    codigo(QStringLiteral("Gerar NF-e em"), edt_cdloja3, "edt_cdloja3", 3, btnBtnLocal1, "btnBtnLocal1", lbllocal,
           "lbllocal");
    codigo(QStringLiteral("Transportador"), Edt_Transportador, "Edt_Transportador", kDigitosCodigoFornecedor, BtnTransp, "BtnTransp", LblNome,
           "LblNome", QStringLiteral("Nome / Razão Social"), 2);
    codigo(QStringLiteral("Fornecedor"), Edt_CdFrn, "Edt_CdFrn", 9, BitBtn1, "BitBtn1", LblFornecedor, "LblFornecedor");
    Cbx_Finalidade = new QComboBox(corpo);
    Cbx_Finalidade->setObjectName(QStringLiteral("Cbx_Finalidade"));
    Cbx_Finalidade->addItems({QStringLiteral("1 - Nf-e Normal"), QStringLiteral("2 - Nf-e Complementar"),
                              QStringLiteral("3 - Nf-e de Ajuste"), QStringLiteral("4 - Devolução / Retorno")});
    // Nothing is chosen at the start, so the clerk sees an empty box. Saving it that way still
    // writes "1", through the reader wrapped in DeclaraCamposCortesia.
    Cbx_Finalidade->setCurrentIndex(-1);
    g.campo(QStringLiteral("Finalidade da emissão da NF-e"), Cbx_Finalidade);

    // Radio groups start on their first item, so a group that needs another default has to be set
    // after this call, as RgTipoNfe is.
    auto opcoes = [&](TRadioGroup*& grupo, const char* nome, const QString& titulo, const QStringList& itens) {
        grupo = new TRadioGroup(titulo, itens, corpo);
        grupo->setObjectName(QLatin1String(nome));
        grupo->setItemIndex(0);
        g.sozinho(grupo);
    };
    opcoes(rg1, "rg1", QStringLiteral("Movimentar produtos ?"), {QStringLiteral("Sim"), QStringLiteral("Não")});
    opcoes(RgTipoNfe, "RgTipoNfe", QStringLiteral("Tipo de NF-e"), {QStringLiteral("Entrada"), QStringLiteral("Saída")});
    // Item 1 is "Saída": a new movement is taken as an outgoing note unless the clerk changes it.
    RgTipoNfe->setItemIndex(1);
    opcoes(RgCliFor, "RgCliFor", QStringLiteral("Nf-e para"), {QStringLiteral("Cliente"), QStringLiteral("Fornecedor")});
    opcoes(RgCusto, "RgCusto", QStringLiteral("Preço dos produtos ?"), {QStringLiteral("Custo"), QStringLiteral("Venda")});
    opcoes(RgFretePorConta, "RgFretePorConta", QStringLiteral("Frete por Conta"),
           {QStringLiteral("Emitente"), QStringLiteral("Destinatário")});

    edt_QtdeVolume = EditCortesia(corpo, "edt_QtdeVolume", 9, true);
    g.campo(QStringLiteral("Qtde Volumes"), edt_QtdeVolume);
    edt_EspecieVolume = EditCortesia(corpo, "edt_EspecieVolume", 20);
    g.campo(QStringLiteral("Espécie"), edt_EspecieVolume);
    edt_MarcaVolume = EditCortesia(corpo, "edt_MarcaVolume", 30);
    g.campo(QStringLiteral("Marca"), edt_MarcaVolume);
    edt_NumeroVolume = EditCortesia(corpo, "edt_NumeroVolume", 20);
    g.campo(QStringLiteral("Numeração"), edt_NumeroVolume);
    Edt_Pbruto = MoedaCortesia(corpo, "Edt_Pbruto", 3);
    g.campo(QStringLiteral("Peso Bruto"), Edt_Pbruto);
    Edt_Pliquido = MoedaCortesia(corpo, "Edt_Pliquido", 3);
    g.campo(QStringLiteral("Peso Líquido"), Edt_Pliquido);
    Dt_Saida = CriaMascaraTela(corpo, "Dt_Saida", "99/99/9999");
    g.campo(QStringLiteral("Data da saída"), Dt_Saida);
    Edt_Horasaida = CriaMascaraTela(corpo, "Edt_Horasaida", "90:00");
    g.campo(QStringLiteral("Hora da saída"), Edt_Horasaida);
    g.titulo(QStringLiteral("Chaves das Notas Fiscais Referenciadas"));
    for (int i = 0; i < 4; ++i) {
        // The array runs from 0 to 3 but the object names from edt_NfeRef1 to edt_NfeRef4. The
        // temporary Latin-1 buffer lives until the end of this statement, long enough for
        // EditCortesia to copy the name.
        edt_NfeRef[i] = EditCortesia(corpo, QStringLiteral("edt_NfeRef%1").arg(i + 1).toLatin1().constData(), 44);
        ForcaMaiusculas(edt_NfeRef[i]);
        g.sozinho(edt_NfeRef[i]);
    }
    Edt_Frete = MoedaCortesia(corpo, "Edt_Frete", 2);
    g.campo(QStringLiteral("Frete"), Edt_Frete);
    Edt_Ipi = MoedaCortesia(corpo, "Edt_Ipi", 2);
    g.campo(QStringLiteral("IPI devolvido"), Edt_Ipi);
    LblTotal = CriaRotuloTela(corpo, "LblTotal", 100);
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g.campo(QStringLiteral("Total dos produtos R$"), LblTotal);
    g.fim();

    ClientDataSet = new MemTable(this);
    DefineTabelaCortesia(*ClientDataSet);
    Dbg_Grid = new QTableView(this);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(4, 440, 1060, 200);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setToolTip(QStringLiteral("Clique no Titulo do campo para colocar na ordem desejada."));
    Modelo = new DataSetModel(ClientDataSet, this);
    // Field names and titles are paired by position, twelve of each. Adding, removing or moving a
    // column means making the same change in both lists, or the titles shift over the wrong data.
    Modelo->setColumns({QStringLiteral("item"), QStringLiteral("cdmrc"), QStringLiteral("Cor"), QStringLiteral("DescrMerc"),
                        QStringLiteral("Quantidade"), QStringLiteral("PrUnit"), QStringLiteral("Frete"),
                        QStringLiteral("Total"), QStringLiteral("CFOP"), QStringLiteral("ICMS"), QStringLiteral("IPIPERC"),
                        QStringLiteral("IPIVALOR")},
                       {QStringLiteral("Item"), QStringLiteral("Ref"), QStringLiteral("Embalagem"),
                        QStringLiteral("Descrição"), QStringLiteral("Quantidade"), QStringLiteral("Preço Unitário"),
                        QStringLiteral("Frete"), QStringLiteral("Total"), QStringLiteral("CFOP"), QStringLiteral("ICMS"),
                        QStringLiteral("IPI %"), QStringLiteral("IPI R$")});
    Modelo->bindView(Dbg_Grid);
    // Sorts by the column clicked. Total is recognised by its title and refused, since it is a
    // computed value and not a stored field; a column with no field behind it gives an empty name
    // and is ignored.
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const int indice = Modelo->fieldIndexOf(coluna);
        const QString campo = indice >= 0 ? ClientDataSet->field(indice).name() : QString();
        const QString titulo = Modelo->headerData(coluna, Qt::Horizontal).toString();
        if (titulo == QLatin1String("Total"))
            AvisoCortesia(QStringLiteral("Esta coluna não pode ser ordenada."));
        else if (!campo.isEmpty())
            ClientDataSet->setIndexFieldNames(campo);
    });
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([this] { AlterarClick(); }); });

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(4, 648, 785, 64);
    ImgObs = new TImagem(this);
    ImgObs->setObjectName(QStringLiteral("ImgObs"));
    ImgObs->setText(QStringLiteral("Observações"));
    ImgObs->setToolTip(QStringLiteral("Observações da movimentação"));
    ImgObs->setGeometry(800, 664, 120, 32);
    connect(ImgObs, &TImagem::clicked, this, [this] { protegido([this] { ImgObsClick(); }); });

    // Connects a button to a member function and runs it inside protegido. The member pointer is
    // copied into the slot because this parameter is gone when the click comes; the inner lambda
    // may capture by reference, as it runs at once.
    auto liga = [this](QPushButton* b, void (TFrm_CabCortesia::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnCliente, &TFrm_CabCortesia::BtnClienteClick);
    liga(BtnComis, &TFrm_CabCortesia::BtnComisClick);
    liga(BtnCfop, &TFrm_CabCortesia::BtnCfopClick);
    liga(BtnMovim, &TFrm_CabCortesia::BtnMovimClick);
    liga(BitBtn1, &TFrm_CabCortesia::BitBtn1Click);
    liga(BtnTransp, &TFrm_CabCortesia::BtnTranspClick);
    liga(btnBtnLocal1, &TFrm_CabCortesia::btnBtnLocal1Click);
    auto painel = [this](TBotaoPainel* b, void (TFrm_CabCortesia::*acao)()) {
        connect(b, &TBotaoPainel::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    painel(TFrameBotoesDeBaixo1->Btn_Incluir, &TFrm_CabCortesia::IncluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Alterar, &TFrm_CabCortesia::AlterarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Excluir, &TFrm_CabCortesia::ExcluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Salvar, &TFrm_CabCortesia::TFrameBotoesDeBaixo1Btn_SalvarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Sair, &TFrm_CabCortesia::SairClick);

    // Zero is what NumeroBoleto returns for a movement that has no number yet. AoAbrir or
    // AposGravar replaces it with the real one.
    LblBoleto->setText(QStringLiteral("0"));
    Dtp_Venda->setDate(QDate::currentDate());
    Edt_Pbruto->setText(QStringLiteral("0,000"));
    Edt_Pliquido->setText(QStringLiteral("0,000"));
    Edt_Frete->setText(QStringLiteral("0,00"));
    Edt_Ipi->setText(QStringLiteral("0,00"));
    LblTotal->setText(QStringLiteral("0,00"));

    // Without the data module there is no query, so AoAbrir and CarregaClientDataSet test the
    // pointer before using it.
    if (DmQuiroval) {
        Qr_MercCortesia = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
        Qr_MercCortesia->setObjectName(QStringLiteral("Qr_MercCortesia"));
    }
    // Has to come after every header widget exists, since each descriptor keeps a copy of a widget
    // pointer and would hold an unset one if it were built earlier.
    DeclaraCamposCortesia();

    // The search is recursive, so it also reaches the line edit inside the date widget. That inner
    // edit matches no branch of eventFilter; the date check hangs on Dtp_Venda itself, which is
    // not a QLineEdit and gets its filter separately.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    Dtp_Venda->installEventFilter(this);
    // The children sit at absolute coordinates, so the size is fixed to fit them: 4 + 1060 + 4 is
    // 1068 wide, and the button bar ends at 648 + 64 = 712, plus 4 makes 716. Moving a widget
    // means redoing this sum.
    setFixedSize(1068, 716);
}

// Lists which widget feeds which header column and in what form the value is read and written. A
// header field left out of this list is neither loaded nor saved through the descriptors, so a new
// column needs an entry here as well as its widget.
void TFrm_CabCortesia::DeclaraCamposCortesia()
{
    auto aparado = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Aparado}; };
    auto ouNulo = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::AparadoOuNulo}; };
    auto inteiro = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Inteiro}; };
    auto valor = [](QWidget* e, const char* coluna, int casas) { return CampoTela{e, coluna, FormaCampo::Valor, casas}; };
    // "Nenhuma" chosen is a normal note.
    CampoTela finalidade = CampoEscolhaTela(Cbx_Finalidade, "FIMEMISSAO",
                                            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // The original reader is copied into the capture before being replaced; calling finalidade.le
    // from inside the new one would make it call itself without end. With no choice made the inner
    // reader gives null, and "1" is returned instead.
    finalidade.le = [le = finalidade.le]() -> QVariant {
        const QVariant v = le();
        return v.isNull() ? QVariant(QStringLiteral("1")) : v;
    };
    // In the choice fields the codes stand in the same order as the items on screen: "Sim" and
    // "Não" pair with "0" and "1", "Entrada" and "Saída" with "0" and "1", "Cliente" and
    // "Fornecedor" with "C" and "F". Reordering the items of a radio group in the constructor
    // would therefore change what is stored.
    QList<CampoTela> campos{
        CampoProprioTela(
            Dtp_Venda, "DTVND", [this](const QVariant& v) { Dtp_Venda->setDate(dbvalue::toDate(v)); },
            [this]() -> QVariant { return Dtp_Venda->date(); }),
        inteiro(Edt_cliente, "CDCLIE"),
        inteiro(LblNotaFiscal, "NF"),
        // "Sim" moves the stock.
        CampoEscolhaTela(rg1, "APAGACORT", {QStringLiteral("0"), QStringLiteral("1")}, 0),
        CampoEscolhaTela(RgTipoNfe, "TIPONFE", {QStringLiteral("0"), QStringLiteral("1")}, 1),
        CampoEscolhaTela(RgCliFor, "CLIFOR", {QStringLiteral("C"), QStringLiteral("F")}, 0),
        ouNulo(Edt_CfOp, "CFOP"),
        CampoTela{Edt_Icms, "ICMS", FormaCampo::Taxa},
        ouNulo(edt_cdloja3, "CDLOJA3"),
        finalidade,
        aparado(Edt_Motivo, "CDMOVIM"),
        ouNulo(Edt_Transportador, "CDTRANSPORTADOR"),
        inteiro(Edt_CdFrn, "CDFRN"),
        aparado(Edt_CdCom, "CDCOM"),
        CampoEscolhaTela(RgFretePorConta, "CONTAFRETE", {QStringLiteral("0"), QStringLiteral("1")}, 1),
        inteiro(edt_QtdeVolume, "QTDE"),
        CampoTela{edt_EspecieVolume, "ESPECIE"},
        CampoTela{edt_MarcaVolume, "EMBALAGEMMARCA"},
        CampoTela{edt_NumeroVolume, "EMBALAGEMNUMERACAO"},
        valor(Edt_Pbruto, "PBRUTO", 3),
        valor(Edt_Pliquido, "PLIQUIDO", 3),
        CampoTela{Dt_Saida, "DTSAIDA", FormaCampo::Data},
        // The four digits hhmm; none typed, four blanks.
        CampoProprioTela(
            Edt_Horasaida, "HORASAIDA", [this](const QVariant& v) { Edt_Horasaida->setText(dbvalue::toString(v).trimmed()); },
            [this]() -> QVariant {
                // The colon belongs to the mask and not to the value: "14:30" is stored as "1430".
                // ConfereDocumento strips the text the same way before checking it, so both must
                // follow the same form.
                const QString hora = Edt_Horasaida->text().remove(QLatin1Char(':'));
                return hora.trimmed().isEmpty() ? QStringLiteral("    ") : hora;
            }),
        valor(Edt_Frete, "FRETE", 2),
        valor(Edt_Ipi, "OUTRASDESP", 2),
        // The notes window's memo.
        CampoProprioTela(
            nullptr, "OBS",
            [](const QVariant& v) {
                // The notes have no widget on this window; their text is kept by the notes window,
                // which must exist before text can be put in it. The reader does not create it and
                // gives empty text when there is none.
                GaranteFicha(Frm_fichacortesia);
                Frm_fichacortesia->DefineTexto(dbvalue::toString(v));
            },
            []() -> QVariant { return Frm_fichacortesia ? Frm_fichacortesia->Texto() : QString(); }),
    };
    static const char* const chaves[] = {"CHAVENFEREFERENCIA1", "CHAVENFEREFERENCIA2", "CHAVENFEREFERENCIA3",
                                         "CHAVENFEREFERENCIA4"};
    for (int i = 0; i < 4; ++i) {
        // Each pass copies its own edit pointer into both lambdas, which outlive the loop;
        // capturing i by reference would leave them reading a dead variable.
        QLineEdit* e = edt_NfeRef[i];
        // Written in capitals, as the edit takes them.
        campos << CampoProprioTela(
            e, chaves[i], [e](const QVariant& v) { e->setText(dbvalue::toString(v).trimmed()); },
            [e]() -> QVariant { return e->text().trimmed().toUpper(); });
    }
    // The key is the store, the kind and the number together. ValorDaChave supplies the first two,
    // so a number alone never identifies a movement.
    DeclaraCabecalho(this, QStringLiteral("CABVENDAS"),
                     {QStringLiteral("CDLOJA"), QStringLiteral("TBOLETO"), QStringLiteral("NBOLETO")}, campos);
}

TFrm_CabCortesia::~TFrm_CabCortesia()
{
    // The global is cleared only when it points at this window, so destroying one instance does
    // not drop the pointer to another that has taken its place.
    if (Frm_CabCortesia == this)
        Frm_CabCortesia = nullptr;
}

bool TFrm_CabCortesia::Inclusao() const
{
    // The mode is carried by the title alone. The comparison stops at "Inclu", before the accented
    // letter of "Inclusão". The title set in the constructor does not match, so a window whose
    // title was never changed is treated as holding a stored movement.
    return windowTitle().left(5) == QLatin1String("Inclu");
}

int TFrm_CabCortesia::NumeroBoleto() const
{
    // The label is the only place the number is kept. Text that is not a number gives 0.
    return LblBoleto->text().trimmed().toInt();
}

QString TFrm_CabCortesia::Loja() const
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// Copies the lines of the table, in its current sort order, into plain structures for totalling
// and saving. It walks the table's own cursor, so although the method is const it moves the
// current row and must put it back.
QList<ItemOutraMovimentacao> TFrm_CabCortesia::Itens() const
{
    QList<ItemOutraMovimentacao> itens;
    MemTable& t = *ClientDataSet;
    // Lives until the method returns, keeping attached views from following the cursor through
    // every row, including its move back.
    const DataSet::ControlsDisabled parado(t);
    // Taken before the walk. AlterarClick and ExcluirClick act on the current row, so a total
    // computed in between must not leave the cursor somewhere else.
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        ItemOutraMovimentacao i;
        i.item = t.fieldByName(QStringLiteral("item")).asInteger();
        i.cdmrc = t.fieldByName(QStringLiteral("cdmrc")).asString();
        i.cor = t.fieldByName(QStringLiteral("Cor")).asString();
        i.quantidade = t.fieldByName(QStringLiteral("Quantidade")).asFloat();
        i.prunit = t.fieldByName(QStringLiteral("PrUnit")).asFloat();
        i.frete = t.fieldByName(QStringLiteral("Frete")).asFloat();
        i.cfop = t.fieldByName(QStringLiteral("CFOP")).asString().trimmed();
        // ICMS and IPIPERC are carried as raw values so that a rate left blank stays null,
        // distinct from a rate of zero. The other numbers are read as plain floats.
        i.icms = t.fieldByName(QStringLiteral("ICMS")).value();
        i.ipiperc = t.fieldByName(QStringLiteral("IPIPERC")).value();
        i.ipivalor = t.fieldByName(QStringLiteral("IPIVALOR")).asFloat();
        itens << i;
    }
    t.moveTo(atual);
    return itens;
}

// ------------------------------------------------------------------ opening

void TFrm_CabCortesia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown, and loading again would throw away
    // lines typed but not saved. The flag is raised before FormShow, so a failure in there does
    // not cause a second load either.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

// Prepares the window on its first showing: an insertion starts with no lines and blank notes, and
// a stored movement gets its lines from the query AoAbrir left open. The total comes after both,
// because it is read from the filled table.
void TFrm_CabCortesia::FormShow()
{
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);
    ClientDataSet->emptyTable();
    GaranteFicha(Frm_fichacortesia);
    if (Inclusao()) {
        // Numbering of a new movement's items starts at 1; for a stored one CarregaClientDataSet
        // sets the counter.
        ProximoItem = 1;
        // The notes window is a shared global and may still hold the text of the movement edited
        // before, so an insertion blanks it.
        Frm_fichacortesia->DefineTexto(QString());
    } else {
        CarregaClientDataSet();
    }
    Totaliza();
    // Held up while the descriptions are filled, since an unknown code shows a message and moves
    // the focus, and eventFilter passes this flag to the field filter. The result is ignored here:
    // a stored movement with an unknown code still opens, with the focus on that code.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    DescricoesF2();
}

void TFrm_CabCortesia::AoAbrir(const DataSet& linha)
{
    // The label is filled first because NumeroBoleto() reads it back below for the query's NBOLETO
    // parameter.
    LblBoleto->setText(linha.fieldByName(QStringLiteral("NBOLETO")).asString().trimmed());
    // A stored movement keeps its client and representative.
    Edt_cliente->setEnabled(false);
    BtnCliente->setEnabled(false);
    BtnComis->setEnabled(false);
    if (!Qr_MercCortesia)
        return;
    Query& q = *Qr_MercCortesia;
    q.close();
    // The left joins keep an item in the list even when its product or store row no longer exists;
    // it then comes with a null description. The fixed 'C' limits the lines to this kind of
    // movement, as the same number may exist under another kind.
    q.setSql(QStringLiteral(
        "select MERCVENDAS.*, LOJA.FANTASIA, MERCAD.DESCRMERC from MERCVENDAS left join LOJA on LOJA.CDLOJA = MERCVENDAS.CDLOJA "
        "left join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC where MERCVENDAS.CDLOJA = :CDLOJA and "
        "MERCVENDAS.NBOLETO = :NBOLETO and MERCVENDAS.TBOLETO = 'C' order by MERCVENDAS.ITEM"));
    q.setParam(QStringLiteral("CDLOJA"), linha.fieldByName(QStringLiteral("CDLOJA")).asString());
    q.setParam(QStringLiteral("NBOLETO"), NumeroBoleto());
    if (Frm_principal && !Frm_principal->FormatoDecimais.isEmpty())
        q.setDisplayFormat(QStringLiteral("QUANTIDADE"), Frm_principal->FormatoDecimais);
    // Left open on purpose: CarregaClientDataSet copies the rows later, when the window is shown,
    // and loads nothing if the query is not active.
    q.open();
}

void TFrm_CabCortesia::CarregaClientDataSet()
{
    // Copies the stored lines into the memory table and sets the next item number. It appends
    // without clearing, so the table has to be emptied first, as FormShow does.
    MemTable& t = *ClientDataSet;
    int maior = 0;
    if (Qr_MercCortesia && Qr_MercCortesia->active()) {
        Query& q = *Qr_MercCortesia;
        for (q.first(); !q.eof(); q.next()) {
            t.append();
            const int item = q.fieldByName(QStringLiteral("ITEM")).asInteger();
            // Keeps the highest number and not the count: items 1, 2 and 5 give a next number of
            // 6, where counting would give 4 and soon collide with 5. With no rows it stays 0 and
            // the next number is 1.
            maior = std::max(maior, item);
            t.fieldByName(QStringLiteral("item")) = item;
            t.fieldByName(QStringLiteral("cdmrc")) = q.fieldByName(QStringLiteral("CDMRC")).asString();
            t.fieldByName(QStringLiteral("Cor")) = q.fieldByName(QStringLiteral("COR")).asString();
            t.fieldByName(QStringLiteral("CdLoja")) = q.fieldByName(QStringLiteral("CDLOJA")).asString();
            // A filled NBoleto marks a line that exists in the database. ExcluirClick relies on it
            // to decide whether a deletion must also go there.
            t.fieldByName(QStringLiteral("NBoleto")) = q.fieldByName(QStringLiteral("NBOLETO")).asInteger();
            // Cut to the 40 characters the memory column was declared with.
            t.fieldByName(QStringLiteral("DescrMerc")) = q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40);
            // These names differ from the query's only in case, so the source name is made by
            // capitalising: "PrUnit" is read from PRUNIT. A field added to this list must have a
            // column of the same name in the query.
            for (const char* f : {"Quantidade", "PrUnit", "Frete", "IPIVALOR"})
                t.fieldByName(QLatin1String(f)) = q.fieldByName(QLatin1String(f).toString().toUpper()).asFloat();
            t.fieldByName(QStringLiteral("CFOP")) = q.fieldByName(QStringLiteral("CFOP")).asString();
            t.fieldByName(QStringLiteral("ICMS")) = q.fieldByName(QStringLiteral("ICMS")).value();
            t.fieldByName(QStringLiteral("IPIPERC")) = q.fieldByName(QStringLiteral("IPIPERC")).value();
            t.fieldByName(QStringLiteral("Tboleto")) = QString::fromLatin1(TipoBoletoOutraMovimentacao);
            t.fieldByName(QStringLiteral("TipoOper")) = QString::fromLatin1(TipoBoletoOutraMovimentacao);
            t.post();
        }
    }
    // After the highest stored number: a stored item deleted never hands its number out again.
    ProximoItem = maior + 1;
    // Appending leaves the cursor on the last line; the grid opens on the first.
    t.first();
}

void TFrm_CabCortesia::Totaliza()
{
    // Recomputed from all lines and never adjusted by a difference, so it cannot drift from the
    // grid. Any code that adds, changes or removes a line has to call this afterwards.
    LblTotal->setText(FormataValorVenda(TotalOutraMovimentacao(Itens())));
}

// ------------------------------------------------------------------ the codes

bool TFrm_CabCortesia::DescricoesF2()
{
    // Looks up each code typed in the header and shows its description, stopping at the first
    // unknown one with a message, the focus on it and false. Blank codes only clear their label
    // and pass, so requiring a field is left to ConfereDocumento. With no data module nothing can
    // be looked up and true is returned.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    // Restored on every way out, including the early returns. It goes back to the value it had
    // before, so a caller that already raised the flag, as FormShow does, keeps it raised.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    // Returns false so that a refusal can be written as a single return statement: message first,
    // then focus, then the failed result.
    auto recusa = [](QLineEdit* e, const QString& texto) {
        AvisoCortesia(texto);
        e->setFocus();
        return false;
    };

    if (!edt_cdloja3->text().trimmed().isEmpty()) {
        lbllocal->setText(BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"), db,
                                     edt_cdloja3->text()));
        if (lbllocal->text().isEmpty()) {
            QApplication::beep();
            AvisoSimples(QStringLiteral("A empresa não foi cadastrada."));
            edt_cdloja3->setFocus();
            return false;
        }
    } else {
        lbllocal->clear();
    }

    if (!Edt_Transportador->text().trimmed().isEmpty()) {
        // A code that is not a number skips the query and ends as an empty name, the same as one
        // not found. The TIPO = 'T' condition also refuses a code that exists in FORNEC but is not
        // marked as a carrier.
        const QVariant codigo = NumeroCortesia(Edt_Transportador);
        LblNome->setText(codigo.isValid() ? TextoCortesia(BuscaLinha(db, QStringLiteral("select RAZAO from FORNEC where "
                                                                                         "CDFRN = :CDFRN and TIPO = 'T'"),
                                                                     {{QStringLiteral("CDFRN"), codigo}}),
                                                          "RAZAO")
                                          : QString());
        if (LblNome->text().isEmpty())
            return recusa(Edt_Transportador, QStringLiteral("O código do transportador não foi encontrado."));
    } else {
        LblNome->clear();
    }

    if (!Edt_cliente->text().trimmed().isEmpty()) {
        // Under the user's client condition: another representative's client is none.
        const RestricaoClientes restricao = RestricaoClientes::DoUsuario();
        Query q(db, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select NOME, ICMS from CLIENTES where ")
                 + restricao.Junta(QStringLiteral("Clientes.CdClie=:cdclie")));
        // A code that cannot be read as a number is bound as null, and comparing with null matches
        // no row in SQL, so it is reported as not found.
        q.setParam(QStringLiteral("cdclie"), NumeroCortesia(Edt_cliente));
        // Binds the values of the condition that Junta added to the text, so it must follow setSql
        // and come before open.
        restricao.Vincula(q);
        q.open();
        LblCliente->setText(q.eof() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString().trimmed());
        if (!q.eof()) {
            const Field& icms = q.fieldByName(QStringLiteral("ICMS"));
            Edt_Icms->setText(icms.isNull() ? QStringLiteral("0") : br::taxa(icms.asFloat()));
        }
        if (LblCliente->text().isEmpty())
            return recusa(Edt_cliente, QStringLiteral("O código do cliente não foi encontrado."));
    } else {
        LblCliente->clear();
    }

    // One row for each code that needs nothing more than a lookup. The SQL must select a single
    // column and take a single parameter C, since the loop below uses the first value of the
    // result; numero tells whether the code is bound as a number or as text.
    struct Codigo {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* sql;
        bool numero;
        const char* mensagem;
    };
    const Codigo codigos[] = {
        {Edt_CdCom, LblComis, "select NOMECOMIS from COMIS where CDCOM = :C", false,
         "O código do representante não foi encontrado."},
        {Edt_CfOp, LblOperacao, "select DESCROP from OPFISCAL where CFOP = :C", false, "O código do CFOP não foi encontrado."},
        {Edt_Motivo, LblDsMotivo, "select DESCRMOVIM from MOVIM where CDMOVIM = :C", false,
         "O código da movimentacão não foi encontrado."},
        {Edt_CdFrn, LblFornecedor, "select FANTASIAFORNEC from FORNEC where CDFRN = :C", true,
         "O código do fornecedor não foi encontrado."},
    };
    // Codes are checked in table order. When one is refused the labels after it are not touched
    // and may still show an earlier description.
    for (const Codigo& c : codigos) {
        if (c.edit->text().trimmed().isEmpty()) {
            c.rotulo->clear();
            continue;
        }
        const QVariant valor = c.numero ? NumeroCortesia(c.edit) : QVariant(c.edit->text().trimmed());
        const QVariantMap r = valor.isValid() ? BuscaLinha(db, QString::fromLatin1(c.sql), {{QStringLiteral("C"), valor}})
                                              : QVariantMap();
        // first() may only be called on a map that has entries, hence the test. A row that is
        // found but has a blank description is refused just like a missing one.
        c.rotulo->setText(r.isEmpty() ? QString() : dbvalue::toString(r.first()).trimmed());
        if (c.rotulo->text().isEmpty())
            return recusa(c.edit, QString::fromUtf8(c.mensagem));
    }
    return true;
}

void TFrm_CabCortesia::Edt_CfOpExit()
{
    // The sales check waits until every code is known. DescricoesF2 has already shown a message
    // when it fails, and a second one would follow on top of it.
    if (!DescricoesF2())
        return;
    if (CfopDeVenda(Edt_CfOp->text())) {
        AvisoCortesia(QStringLiteral("CFOP de  venda não pode ser utilizado por esta rotina."));
        Edt_CfOp->setFocus();
    }
}

void TFrm_CabCortesia::Dtp_VendaExit()
{
    // Today's date is accepted and only a later one is refused. The date stays as typed, so
    // ConfereDocumento checks it again before saving.
    if (Dtp_Venda->date() > QDate::currentDate()) {
        AvisoSimples(QStringLiteral("A data da movimentação não pode ser maior do que a data do sistema."));
        Dtp_Venda->setFocus();
    }
}

void TFrm_CabCortesia::Edt_IcmsExit()
{
    const QString t = Edt_Icms->text().trimmed();
    // An empty rate becomes 0 here, so leaving the field never leaves it blank.
    if (t.isEmpty()) {
        Edt_Icms->setText(QStringLiteral("0"));
        return;
    }
    // Kept with its decimals (17,5 stays 17,50), as the sale's items keep theirs.
    const std::optional<double> v = br::leTaxa(t);
    // Text that cannot be read as a rate is left as it was typed.
    if (v)
        Edt_Icms->setText(br::taxa(*v));
}

// ------------------------------------------------------------------ lookups

void TFrm_CabCortesia::BtnClienteClick()
{
    {
        // Covers both the search window and the focus change that follows, during which
        // eventFilter passes the raised flag on. The inner block ends before DescricoesF2, which
        // raises the flag for itself. Cancelling the search returns without checking anything.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        if (!AbreBuscaClientes(BuscaClientesDocumento(ColunasBuscaClientes::Documentos), Edt_cliente, nullptr))
            return;
        Edt_CdCom->setFocus();
    }
    // The code chosen is checked at once, as leaving the edit does.
    DescricoesF2();
}

void TFrm_CabCortesia::BtnComisClick()
{
    // The search is limited to the representatives of the current store, while DescricoesF2 looks
    // the code up in COMIS with no store condition; a code typed by hand is therefore not held to
    // this list.
    AbreBusca(BuscaRepresentantes(RepresentantesBusca::DaLoja, Loja()), Edt_CdCom, LblComis);
}

void TFrm_CabCortesia::BtnCfopClick()
{
    AbreBusca(BuscaCfop(CfopsBusca::Todos), Edt_CfOp, LblOperacao);
}

void TFrm_CabCortesia::BtnMovimClick()
{
    BuscaTelaCampo b{DmQuiroval->Qr_Movim, QStringLiteral("select * from Movim"), QStringLiteral("Movim"), {}, {},
                     QStringLiteral(" order by CdMovim"),
                     {{QStringLiteral("cdmovim"), QStringLiteral("Código")},
                      {QStringLiteral("descrMovim"), QStringLiteral("Descrição"), 700},
                      {QStringLiteral("E_S"), QStringLiteral("E/S")}},
                     QStringLiteral("cdmovim"), QStringLiteral("DescrMovim"), QStringLiteral("Movimentação"), {}, false, {}};
    AbreBusca(b, Edt_Motivo, LblDsMotivo);
}

void TFrm_CabCortesia::BitBtn1Click()
{
    // Every kind of party, under the other suppliers' name and right.
    BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Todos, ColunasBuscaFornec::Documentos);
    b.titulo = QStringLiteral("Outros Fornecedores");
    b.tituloPesquisa = QStringLiteral("Pesquisa em outros fornecedores");
    AbreBuscaFornecedores(b, Edt_CdFrn, LblFornecedor, SelecaoFornec::OutrosCredores,
                          QStringLiteral("Inclusão de outros fornecedores"));
}

void TFrm_CabCortesia::BtnTranspClick()
{
    // Asks for carriers alone because DescricoesF2 accepts a code in this field only when FORNEC
    // has it with TIPO = 'T'; one picked from a wider list would be refused afterwards.
    BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Transportadores, ColunasBuscaFornec::Transporte);
    b.titulo = QStringLiteral("Transportador");
    AbreBusca(b, Edt_Transportador, LblNome);
}

void TFrm_CabCortesia::btnBtnLocal1Click()
{
    BuscaTelaCampo b{DmQuiroval->Qr_Local, QStringLiteral("select * from Loja"), QStringLiteral("Loja"), {}, {},
                     QStringLiteral(" order by CdLoja"),
                     {{QStringLiteral("cdLoja"), QStringLiteral("Código")}, {QStringLiteral("Fantasia"), QStringLiteral("Nome fantasia"), 800}},
                     QStringLiteral("cdLoja"), QStringLiteral("Fantasia"), QStringLiteral("Empresa"), {}, false, {},
                     QStringLiteral("Pesquisa em empresas")};
    AbreBusca(b, edt_cdloja3, lbllocal);
}

// ------------------------------------------------------------------ items

void TFrm_CabCortesia::AbreItem(bool inclusao)
{
    // Opens the item window and waits for it, blank for an insertion or filled from the table's
    // current row for a change. The caller must make sure there is a current row in the second
    // case, as AlterarClick does.
    MemTable& t = *ClientDataSet;
    auto* d = Frm_DetalhesMercCortesia = new TFrm_DetalhesMercCortesia(this);
    // Turns null if the window is destroyed while it is open. The delete after the modal loop then
    // acts on a null pointer, which does nothing, instead of freeing the window twice.
    QPointer<TFrm_DetalhesMercCortesia> guarda(d);
    // The item window reaches back to this form through Cabecalho, so it has to be set before the
    // window is shown.
    d->Cabecalho = this;
    if (inclusao) {
        d->setWindowTitle(QStringLiteral("Inclusão de produtos"));
    } else {
        d->setWindowTitle(QStringLiteral("Alteração de produtos"));
        auto moeda = [&t](const char* campo, const char* formato) {
            return br::formatFloat(QLatin1String(formato), t.fieldByName(QLatin1String(campo)).asFloat());
        };
        d->Edt_Mercadoria->setText(t.fieldByName(QStringLiteral("cdmrc")).asString());
        // The product of an existing line is fixed: both the code and its search button are
        // disabled. Changing the product means deleting the line and adding another.
        d->Edt_Mercadoria->setEnabled(false);
        d->BtnProduto->setEnabled(false);
        d->Edt_Cor->setText(t.fieldByName(QStringLiteral("Cor")).asString());
        d->Edt_CfOp->setText(t.fieldByName(QStringLiteral("CFOP")).asString());
        // As the clerk types a rate ("12,50"): the stored text "12.5" is no number to the reader.
        const Field& icms = t.fieldByName(QStringLiteral("ICMS"));
        // A null rate is shown as an empty edit and not as zero, keeping the difference that
        // Itens() carries through to the save.
        d->Edt_Icms->setText(icms.isNull() ? QString() : br::taxa(icms.asFloat()));
        d->Edt_IpiPerc->setText(t.fieldByName(QStringLiteral("IPIPERC")).asString());
        d->Edt_IpiValor->setText(moeda("IPIVALOR", "###,##0.00"));
        // With the two decimals the edit takes on inclusion: shown whole, 2,5 went back as 3.
        d->Edt_Qtde->setText(moeda("Quantidade", "###,##0.00"));
        d->Edt_PrUnit->setText(moeda("PrUnit", "###,##0.00"));
        d->Edt_Frete->setText(moeda("Frete", "###,##0.00"));
        if (DmQuiroval) {
            // The manufacturer's code and the brand are not columns of the memory table, so they
            // are fetched from the product record each time. A product that is gone leaves both
            // blank.
            const QVariantMap p = BuscaLinha(DmQuiroval->DbQuiroval,
                                             QStringLiteral("select CDMRCFRN, MARCA from MERCAD where CDMRC = :CDMRC"),
                                             {{QStringLiteral("CDMRC"), d->Edt_Mercadoria->text()}});
            d->edt_CodFabricante->setText(TextoCortesia(p, "CDMRCFRN"));
            d->Edt_Marca->setText(TextoCortesia(p, "MARCA"));
        }
    }
    ui::modal(d);
    // The window has a parent and would otherwise stay in memory, hidden, until this form is
    // destroyed, one more for each item opened.
    delete guarda.data();
    // Enabled again however the item window was left, whether or not a line changed.
    TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
    Totaliza();
}

void TFrm_CabCortesia::IncluirClick()
{
    AbreItem(true);
}

void TFrm_CabCortesia::AlterarClick()
{
    // An empty table has no current row to fill the item window from. A double click on the grid
    // also arrives here, so this test covers it too.
    if (ClientDataSet->isEmpty()) {
        AvisoCortesia(QStringLiteral("Arquivo vazio."));
        return;
    }
    AbreItem(false);
}

void TFrm_CabCortesia::ExcluirClick()
{
    // Removes the current line after confirmation. A stored line is deleted in the database first
    // and taken off the table only once that is committed, so after a failure the grid still shows
    // what the database holds.
    MemTable& t = *ClientDataSet;
    if (t.isEmpty()) {
        AvisoCortesia(QStringLiteral("Arquivo vazio."));
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja excluir ") + t.fieldByName(QStringLiteral("DescrMerc")).asString().trimmed()
                          + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // An item added since the form opened is only in memory; a stored one goes at once.
    if (!t.fieldByName(QStringLiteral("NBoleto")).isNull() && DmQuiroval) {
        Transaction& tr = DmQuiroval->IBTransactionQuiroval;
        QVariantMap escritos;
        try {
            // The line is identified by store, number and item. The header as last read goes along
            // too, with the user and the moment of the change.
            ExcluiItemOutraMovimentacao(tr, Loja(), NumeroBoleto(), t.fieldByName(QStringLiteral("item")).asInteger(),
                                        CabecalhoLido(), Frm_principal ? Frm_principal->UsuarioAtual() : QString(),
                                        QDateTime::currentDateTime());
            // Read back inside the same transaction, so it sees what the deletion has just
            // written. It is kept in a local until the commit succeeds: GravaDocumento later
            // passes CabecalhoLido() on, and values that were rolled back must not get into it.
            escritos = LeDoCabecalho(tr, ColunasDaExclusaoItemOutraMov());
        } catch (const std::exception& erro) {
            // Nothing has been taken from the table at this point, so after undoing the
            // transaction the line is still there and the deletion can be tried again.
            DesfazTransacao(tr, erro);
            return;
        }
        // A failed commit also leaves the table and the remembered header untouched.
        if (!GravaTransacao(tr))
            return;
        // The totals and the stamp this deletion wrote are the header's as read from now on.
        GuardaNoCabecalho(escritos);
    }
    t.remove();
    Totaliza();
}

// ------------------------------------------------------------------ save

void TFrm_CabCortesia::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    // Saving goes no further when the edit in progress cannot be completed.
    if (!ConcluiEdicao(this))
        return;
    SalvaDocumento();
}

// Checks the movement before it is saved, stopping at the first problem. Presence comes first,
// then the lookups, which need the database, then the rules on CFOP, dates and time. Carrier,
// supplier and store may be left blank, since DescricoesF2 passes over them.
bool TFrm_CabCortesia::ConfereDocumento()
{
    if (Edt_CdCom->text().trimmed().isEmpty()) {
        AvisoCortesia(QStringLiteral("Informe o representante."), QStringLiteral("P"));
        // A disabled widget cannot take the focus, and AoAbrir disables the search button for a
        // stored movement, so both are enabled before the clerk is sent to the field.
        Edt_CdCom->setEnabled(true);
        BtnComis->setEnabled(true);
        Edt_CdCom->setFocus();
        return false;
    }
    if (Edt_cliente->text().trimmed().isEmpty()) {
        AvisoCortesia(QStringLiteral("O cliente não foi informado."));
        Edt_cliente->setFocus();
        return false;
    }
    if (Edt_Motivo->text().trimmed().isEmpty()) {
        AvisoCortesia(QStringLiteral("O Tipo de movimentação não foi informado."));
        Edt_Motivo->setFocus();
        return false;
    }
    if (ClientDataSet->isEmpty()) {
        AvisoCortesia(QStringLiteral("Não tem produtos cadastrados."));
        return false;
    }
    // What a field's exit refuses is refused here too, whichever field was typed last.
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        if (!DescricoesF2())
            return false;
    }
    if (CfopDeVenda(Edt_CfOp->text())) {
        AvisoCortesia(QStringLiteral("CFOP de  venda não pode ser utilizado por esta rotina."));
        Edt_CfOp->setFocus();
        return false;
    }
    if (Dtp_Venda->date() > QDate::currentDate()) {
        AvisoSimples(QStringLiteral("A data da movimentação não pode ser maior do que a data do sistema."));
        Dtp_Venda->setFocus();
        return false;
    }
    // The departure date is optional: null means nothing was typed and skips the test. Anything
    // typed must be a real day, so 31/02 is refused although it fits the mask.
    if (!TextoDaMascaraTela(Dt_Saida).isNull()
        && !QDate::fromString(Dt_Saida->text(), QStringLiteral("dd/MM/yyyy")).isValid()) {
        AvisoSimples(QStringLiteral("A data da saída não é uma data válida."));
        Dt_Saida->setFocus();
        return false;
    }
    const QString hora = Edt_Horasaida->text().remove(QLatin1Char(':'));
    // Also optional when blank. "14:30" is tested as "1430" and passes; "25:60" becomes "2560",
    // which is no time of day, and is refused.
    if (!hora.trimmed().isEmpty() && !QTime::fromString(hora, QStringLiteral("HHmm")).isValid()) {
        AvisoSimples(QStringLiteral("A hora da saída não é uma hora válida."));
        Edt_Horasaida->setFocus();
        return false;
    }
    // Even with every check passed there must be a database to write to, so without the data
    // module the save is refused.
    return DmQuiroval != nullptr;
}

// Collects everything the save needs from the window and returns what GravaOutraMovimentacao gives
// back. It works in the transaction it receives and neither commits nor undoes it; that is up to
// the caller.
QVariant TFrm_CabCortesia::GravaDocumento(Transaction& tr)
{
    GravacaoOutraMovimentacao g;
    g.loja = Loja();
    // Zero stands for a movement without a number. The label cannot be used for this, because the
    // mode comes from the title.
    g.numero = Inclusao() ? 0 : NumeroBoleto();
    g.colunas = ValoresCabecalho();
    // The complete set of lines is handed over, stored and new alike, not only the ones changed.
    g.itens = Itens();
    g.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
    g.lido = CabecalhoLido();
    return GravaOutraMovimentacao(tr, g);
}

// Receives the number of the saved movement. The label is updated before the question, so
// NumeroBoleto() already answers with it when a listener of ImprimeEspelho runs.
void TFrm_CabCortesia::AposGravar(const QVariant& numero)
{
    LblBoleto->setText(QString::number(numero.toInt()));
    if (AvisoUsuario(QStringLiteral("Deseja imprimir agora ?"), QStringLiteral("SN"), QStringLiteral("P")))
        emit ImprimeEspelho(numero.toInt());
}

// ------------------------------------------------------------------ notes, leaving, keys

void TFrm_CabCortesia::ImgObsClick()
{
    // The text typed here is not saved by the notes window itself; it is read when the header is,
    // through the OBS descriptor. For a movement not yet saved the title shows number 0.
    GaranteFicha(Frm_fichacortesia);
    MostraFicha(Frm_fichacortesia, QStringLiteral("Cortesia nº: ") + LblBoleto->text().trimmed());
}

void TFrm_CabCortesia::SairClick()
{
    // The question warns when the movement has no products; either way, anything but a yes keeps
    // the window open.
    const QString pergunta = ClientDataSet->isEmpty() ? QStringLiteral("Esta movimentação está sem produtos. Deseja sair ?")
                                                      : QStringLiteral("Deseja sair ?");
    if (!AvisoUsuario(pergunta, QStringLiteral("SN"), QStringLiteral("P")))
        return;
    if (Query* lista = ListaDocumento()) {
        try {
            // Closing and opening runs the list's query again, so that it shows what was saved
            // here. There may be no list, and a failure to reopen it does not keep this window
            // from closing.
            lista->close();
            lista->open();
        } catch (const std::exception&) {
            // The list shows what it can.
        }
    }
    Fecha();
}

void TFrm_CabCortesia::keyPressEvent(QKeyEvent* event)
{
    // A key handled here goes no further; otherwise QDialog would apply its own handling of the
    // same key as well. The last action rejects the dialog directly, without the question
    // SairClick asks.
    if (TeclaDeEntrada(focusWidget(), event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

bool TFrm_CabCortesia::eventFilter(QObject* watched, QEvent* event)
{
    // The trailing lambda is the check for the field concerned, chosen by comparing pointers. An
    // edit with no branch, such as those for volumes and weights, has no check of its own, and a
    // new coded field must be added to the last branch to be looked up. avisando_ and saindo_ are
    // handed over as the state shared between events.
    if (FiltraCampoDeEntrada(watched, event, {[this] { focusNextChild(); }, {}, {}, {}}, avisando_, saindo_,
                             CorDeEdicaoVenda, [&] {
            if (watched == Edt_CfOp)
                Edt_CfOpExit();
            else if (watched == Dtp_Venda)
                Dtp_VendaExit();
            else if (watched == Edt_Icms)
                Edt_IcmsExit();
            else if (watched == Edt_cliente || watched == Edt_CdCom || watched == Edt_Motivo || watched == Edt_CdFrn
                     || watched == edt_cdloja3 || watched == Edt_Transportador)
                DescricoesF2();
        }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// The movement's key beside its number: the store and the kind.
QVariant TFrm_CabCortesia::ValorDaChave(const QString& coluna, const QVariant& documento) const
{
    if (coluna == QLatin1String("CDLOJA"))
        return Loja();
    if (coluna == QLatin1String("TBOLETO"))
        return QString::fromLatin1(TipoBoletoOutraMovimentacao);
    // The remaining key column, NBOLETO, is left to the base class, which receives the document's
    // number.
    return EditorDocumento::ValorDaChave(coluna, documento);
}
