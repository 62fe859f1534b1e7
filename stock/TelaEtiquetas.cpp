/*
 * Collects products with quantities and prices in an in-memory table and prints them as labels.
 * One dialog class serves six layouts: layout_ decides the captions, the extra reference column,
 * the printer choices and the way out. Button1Click appends rows after Edt_MercExit has checked
 * the product; Button3Click then sends them either as raw printer jobs to a port, or through a
 * report. The sheet layouts go through the ETIQUETA table, which is regrouped into rows of three
 * or four labels before the preview.
 */
#include "stock/TelaEtiquetas.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitTelaCampo.h"
#include "core/ListaCadastro.h"
#include "core/UnitUtil.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/PortaImpressora.h"
#include "core/MontaTela.h"
#include "stock/EtiquetaMird.h"
#include "stock/EtiquetasPpla.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include <memory>

namespace {

// Read at each use and not kept, so a change of store in the main window takes effect at the next
// lookup. Without a main window the code is empty.
QString LojaEtiquetasPpla()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString TextoLojaEtiquetasPpla()
{
    return Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
}

// Each button's id is its position in `opcoes`, and PortaEscolhida and PadraoEscolhido rely on
// that to turn the checked id back into an option. If `inicial` matches no option nothing is
// checked, and checkedId() gives -1.
QButtonGroup* OpcoesEtiquetasPpla(QGroupBox* caixa, const QStringList& opcoes, const QString& inicial)
{
    auto* grupo = new QButtonGroup(caixa);
    int y = 20;
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* r = new QRadioButton(opcoes[i], caixa);
        r->setGeometry(10, y, 80, 20);
        r->setChecked(opcoes[i] == inicial);
        grupo->addButton(r, i);
        y += 22;
    }
    return grupo;
}

} // namespace

TEtiquetasPpla::TEtiquetasPpla(Layout layout, QWidget* parent) : QDialog(parent), layout_(layout)
{
    // The three clothing layouts also carry the manufacturer's reference. Only they create LBLREF,
    // and the other methods test that pointer to know whether the cdmrcfrn field exists.
    const bool roupas = layout == Layout::Roupas3 || layout == Layout::Roupas2 || layout == Layout::Marca;
    switch (layout) {
    case Layout::Joias:
        setObjectName(QStringLiteral("Frm_Etiquetasjoias"));
        setWindowTitle(QStringLiteral("Etiquetas de código de barras para jóias"));
        break;
    case Layout::Roupas3:
        setObjectName(QStringLiteral("Frm_EtiquetasRoupas"));
        setWindowTitle(QStringLiteral("Etiquetas de código de barras para roupas com 3 linhas"));
        move(105, 113);
        break;
    case Layout::Roupas2:
        setObjectName(QStringLiteral("Frm_EtiquetasRoupas2"));
        setWindowTitle(QStringLiteral("Etiquetas de código de barras para roupas com 2 linhas"));
        break;
    case Layout::Marca:
        setObjectName(QStringLiteral("Frm_EtiquetasRoupas3"));
        setWindowTitle(QStringLiteral("Etiquetas de código de barras para roupas com 2 linhas"));
        break;
    case Layout::JatoTinta:
        setObjectName(QStringLiteral("Frm_RelEtiqJt"));
        setWindowTitle(QStringLiteral("Etiquetas de código de barras para jóias"));
        break;
    case Layout::Gondola:
        setObjectName(QStringLiteral("Frm_RelEtiqGondola"));
        setWindowTitle(QStringLiteral("Etiquetas para Gôndolas"));
        move(105, 113);
        break;
    }
    new TGuardaJanela(this);
    resize(760, 540);

    Edt_Merc = CriaCaixa(this, QStringLiteral("Produto"), "Edt_Merc", 16, 12, 130, kDigitosCodigoProduto);
    BtnProduto = BotaoAoLado(this, "BtnProduto", Edt_Merc);
    lbldsproduto = RotuloAoLado(this, BtnProduto, 420);
    lbldsproduto->setObjectName(QStringLiteral("lbldsproduto"));
    if (roupas) {
        LBLREF = new QLabel(this);
        LBLREF->setObjectName(QStringLiteral("LBLREF"));
        LBLREF->setGeometry(16, 56, 300, 18);
    }
    edt_quantidade = CriaCaixa(this, QStringLiteral("Quantidade"), "edt_quantidade", 16, 78, 80, 6, false);
    edt_quantidade->setText(QStringLiteral("1"));
    AceitaSoNumeros(edt_quantidade);
    Button1 = new QPushButton(QStringLiteral("Incluir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(110, 92, 90, 28);
    Button2 = new QPushButton(QStringLiteral("Excluir"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(210, 92, 90, 28);

    // The order of these definitions is a contract with Linhas(), which reads the values by
    // position: the optional reference sits between the description and the quantity. A field
    // added or moved here must be followed there.
    Etiquetas = new MemTable(this);
    Etiquetas->addFieldDef(QStringLiteral("cdmrc"), FieldType::String, roupas ? 14 : 13);
    Etiquetas->addFieldDef(QStringLiteral("descrmerc"), FieldType::String, 60);
    if (roupas)
        Etiquetas->addFieldDef(QStringLiteral("cdmrcfrn"), FieldType::String, 25);
    Etiquetas->addFieldDef(QStringLiteral("quantidade"), FieldType::Integer);
    Etiquetas->addFieldDef(QStringLiteral("prunit"), FieldType::Float);
    Etiquetas->createDataSet();
    Etiquetas->setDisplayFormat(QStringLiteral("prunit"), QStringLiteral(",0.00"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setGeometry(16, 130, 600, 390);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_ = new DataSetModel(Etiquetas, this);
    // The grid's order differs from the table's: the quantity is shown before the reference,
    // though it is stored after it. These lists go by field name, so only the display depends on
    // them.
    QStringList campos = {QStringLiteral("cdmrc"), QStringLiteral("descrmerc"), QStringLiteral("quantidade")};
    QStringList titulos = {QStringLiteral("Produto"), QStringLiteral("Descrição"),
                           layout == Layout::Joias ? QStringLiteral("Qtde") : QStringLiteral("Quantidade")};
    if (roupas) {
        campos << QStringLiteral("cdmrcfrn");
        titulos << QStringLiteral("Referência");
    }
    campos << QStringLiteral("prunit");
    titulos << QStringLiteral("Preço unitário");
    modelo_->setColumns(campos, titulos);
    modelo_->bindView(DBGrid1);

    RgPorta = new QGroupBox(QStringLiteral("Porta"), this);
    RgPorta->setObjectName(QStringLiteral("RgPorta"));
    RgPorta->setGeometry(630, 130, 110, 116);
    const bool comLpt = layout == Layout::Roupas3 || layout == Layout::Marca;
    // The buttons come from PortasImpressora() in its own order, the same list that PortaEscolhida
    // indexes by button id.
    Portas = OpcoesEtiquetasPpla(RgPorta, PortasImpressora(), comLpt ? QStringLiteral("LPT1") : QStringLiteral("COM1"));
    // Only these two layouts offer a choice of command set; for the others Padroes stays null and
    // PadraoEscolhido answers PPLA.
    if (layout == Layout::Roupas2 || layout == Layout::Marca) {
        RgPadrao = new QGroupBox(QStringLiteral("Padrão da impressora"), this);
        RgPadrao->setObjectName(QStringLiteral("RgPadrao"));
        RgPadrao->setGeometry(630, 256, 110, 70);
        // The brand's tag prints by default through its report on an ordinary printer.
        Padroes = OpcoesEtiquetasPpla(RgPadrao, {QStringLiteral("PPLA"), QStringLiteral("PPLB")},
                                      layout == Layout::Marca ? QStringLiteral("PPLB") : QStringLiteral("PPLA"));
    }
    Button3 = new QPushButton(QStringLiteral("Imprimir"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(630, 440, 110, 32);
    Button4 = new QPushButton(QStringLiteral("Sair"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(630, 484, 110, 32);
    // Qt makes push buttons in a dialog auto-default, so Enter in a text box would press one of
    // them. Enter is meant to move to the next field instead, as eventFilter does.
    for (QPushButton* b : {Button1, Button2, Button3, Button4})
        b->setAutoDefault(false);
    // A report is printed through its preview, so the port choice means nothing there. The group
    // is hidden rather than left out, which keeps Portas valid for every layout.
    if (PorRelatorio())
        RgPorta->hide();

    connect(BtnProduto, &QToolButton::clicked, this, [this] { BtnProdutoClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    // eventFilter sees the events of these three widgets only; its tests on `watched` assume this
    // set.
    for (QWidget* w : {static_cast<QWidget*>(Edt_Merc), static_cast<QWidget*>(edt_quantidade),
                       static_cast<QWidget*>(Button1)})
        w->installEventFilter(this);
}

TEtiquetasPpla::~TEtiquetasPpla() = default;

QString TEtiquetasPpla::PortaEscolhida() const
{
    const int i = Portas->checkedId();
    // With no button checked the id is -1 and the port is an empty string.
    return i < 0 ? QString() : PortasImpressora().value(i);
}

// Id 1 is the second option given to the group, "PPLB"; any other state, including no checked
// button, falls back to PPLA.
QString TEtiquetasPpla::PadraoEscolhido() const
{
    if (!Padroes)
        return QStringLiteral("PPLA");
    return Padroes->checkedId() == 1 ? QStringLiteral("PPLB") : QStringLiteral("PPLA");
}

// Copies the table into plain records, so that printing can change them without touching the grid.
// It reads by row index and leaves the table's current row where it is.
QList<EtiquetaPpla> TEtiquetasPpla::Linhas() const
{
    QList<EtiquetaPpla> linhas;
    const bool roupas = LBLREF != nullptr;
    for (int i = 0; i < Etiquetas->fetchedCount(); ++i) {
        EtiquetaPpla e;
        e.cdmrc = Etiquetas->valueAt(i, 0).toString();
        e.descricao = Etiquetas->valueAt(i, 1).toString();
        // From here the position depends on the layout. With a reference, it is field 2, the
        // quantity 3 and the price 4; without one, the quantity is field 2 and the price 3.
        int c = 2;
        if (roupas)
            e.referencia = Etiquetas->valueAt(i, c++).toString();
        e.quantidade = Etiquetas->valueAt(i, c++).toInt();
        e.preco = Etiquetas->valueAt(i, c).toDouble();
        linhas << e;
    }
    return linhas;
}

// Checks the typed product and fills the description and reference labels. An empty code counts as
// accepted, so that the user can leave the box; callers that need a product test for that
// themselves, as Button1Click does. False means that the user was told and the focus is back in
// the box.
bool TEtiquetasPpla::Edt_MercExit()
{
    const QString codigo = Edt_Merc->text().trimmed();
    if (codigo.isEmpty())
        return true;
    bool achou = false;
    QString descricao, referencia;
    protegido([&] {
        // The sheet labels take any active product; the printer labels one of the current store.
        if (!PorRelatorio() && (!Frm_principal || !Frm_principal->VerLocalDoProduto(LojaEtiquetasPpla(), codigo)))
            return;
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        // The report layouts skip the store check above, so the active status has to be tested in
        // the statement itself; it is added for them only.
        q.setSql(QStringLiteral("select DESCRMERC, CDMRCFRN from MERCAD where CDMRC = :CDMRC")
                 + (PorRelatorio() ? QStringLiteral(" and STATUS = 'A'") : QString()));
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.open();
        achou = !q.eof();
        if (achou) {
            descricao = q.field(0).asString();
            referencia = q.field(1).asString();
        }
    });
    // The two refusals differ: the report layouts leave the typed code in the box for correction,
    // while the printer layouts clear it.
    if (!achou && PorRelatorio()) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O produto não foi cadastrado"), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->setFocus();
        return false;
    }
    if (!achou) {
        AvisoUsuario(QStringLiteral("Este produto não foi cadastrado na empresa atual."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        Edt_Merc->clear();
        Edt_Merc->setFocus();
        return false;
    }
    lbldsproduto->setText(descricao);
    if (LBLREF)
        LBLREF->setText(referencia);
    return true;
}

void TEtiquetasPpla::BtnProdutoClick()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Merc8;
    // The subquery restricts the search to products with an active row in the current store. As an
    // "exists" and not a join, it lists a product once even when several of its variants have a
    // row in MERLOJ.
    const QString condicao = QStringLiteral(
        "where exists (select 1 from MERLOJ where MERLOJ.CDMRC = MERCAD.CDMRC and MERLOJ.LOJA = :LOJA "
        "and MERLOJ.STATUS = 'A')");
    busca.tabela = QStringLiteral("MERCAD left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN");
    busca.campos = QStringLiteral("MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, FORNEC.FANTASIAFORNEC");
    busca.condicao = condicao;
    busca.sql = QStringLiteral("select ") + busca.campos + QStringLiteral(" from ") + busca.tabela + QLatin1Char(' ')
                + condicao;
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 117},
                     {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 620}};
    if (layout_ == Layout::Roupas3)
        busca.colunas << ColunaBusca{QStringLiteral("CDMRCFRN"), QStringLiteral("Referência"), 140};
    // busca.sql was already put together from the shorter field list, so adding the price means
    // building the statement again; changing busca.campos alone would leave the new column without
    // data.
    if (PorRelatorio()) {
        busca.campos += QStringLiteral(", MERCAD.PRVENDA1");
        busca.sql = QStringLiteral("select ") + busca.campos + QStringLiteral(" from ") + busca.tabela + QLatin1Char(' ')
                    + condicao;
        busca.colunas << ColunaBusca{QStringLiteral("PRVENDA1"), QStringLiteral("Preço de venda"), 140};
    }
    busca.colunas << ColunaBusca{QStringLiteral("FANTASIAFORNEC"), QStringLiteral("Fornecedor"), 140};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("DESCRMERC");
    busca.titulo = QStringLiteral("Produtos");
    protegido([&] {
        DmQuiroval->Qr_Merc8->close();
        DmQuiroval->Qr_Merc8->setSql(busca.sql);
        // The parameter belongs to the statement, so it is set after setSql and before the search
        // window uses the query. AbreBusca receives the code box and the description label as the
        // targets of the choice.
        DmQuiroval->Qr_Merc8->setParam(QStringLiteral("LOJA"), LojaEtiquetasPpla());
        AbreBusca(busca, Edt_Merc, lbldsproduto);
    });
}

// Adds the product to the print list. The checks run from the cheapest to those that read the
// database, and each refusal returns before anything is appended. The price is read from MERCAD at
// this moment and stored in the row, so a later change of price does not alter labels already
// listed.
void TEtiquetasPpla::Button1Click()
{
    const QString codigo = Edt_Merc->text().trimmed();
    auto recusa = [](const char* texto) {
        AvisoUsuario(QString::fromUtf8(texto), QStringLiteral("OK"), QStringLiteral("I"));
    };
    if (codigo.isEmpty()) {
        recusa("Produto em branco");
        return;
    }
    const QString texto = edt_quantidade->text().trimmed();
    if (texto.isEmpty()) {
        recusa("Informe a quantidade");
        return;
    }
    bool inteiro = false;
    // The flag tells a text that is no number from a typed 0: the first is reported as invalid,
    // the second falls to the test below.
    const int quantidade = texto.toInt(&inteiro);
    if (!inteiro) {
        TrataErro(QStringLiteral("'") + texto + QStringLiteral("' não é um número inteiro válido."));
        return;
    }
    if (quantidade <= 0) {
        recusa("Quantidade menor ou igual a zero");
        return;
    }
    // Leaving the code box only queues its check, so this click can arrive before the description
    // is there. An empty description therefore runs the check now, and its refusal, already shown
    // to the user, ends the addition.
    if (lbldsproduto->text().isEmpty() && !Edt_MercExit())
        return;
    double preco = 0;
    // Separates a failed read from a price of zero: an empty result set still sets it and gives 0,
    // whereas an error inside protegido leaves it false and nothing is added.
    bool lido = false;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select PRVENDA1 from MERCAD where CDMRC = :CDMRC"));
        q.setParam(QStringLiteral("CDMRC"), codigo);
        q.open();
        preco = q.eof() ? 0.0 : q.field(0).asFloat();
        lido = true;
    });
    if (!lido)
        return;
    const bool marca = layout_ == Layout::Marca;
    // The brand's tags go one line each, as its report prints one tag per line.
    const int linhas = marca ? quantidade : 1;
    // With a quantity of 5, the brand's layout appends five rows of quantity 1 and the others a
    // single row of quantity 5. Both come to five labels, and Button2Click can take out the
    // brand's tags one at a time.
    for (int i = 0; i < linhas; ++i) {
        Etiquetas->append();
        Etiquetas->fieldByName(QStringLiteral("cdmrc")).setValue(codigo);
        Etiquetas->fieldByName(QStringLiteral("descrmerc"))
            .setValue(marca ? lbldsproduto->text().left(30) : lbldsproduto->text());
        if (LBLREF)
            Etiquetas->fieldByName(QStringLiteral("cdmrcfrn")).setValue(LBLREF->text());
        Etiquetas->fieldByName(QStringLiteral("quantidade")).setValue(marca ? 1 : quantidade);
        Etiquetas->fieldByName(QStringLiteral("prunit")).setValue(preco);
        Etiquetas->post();
    }
    Edt_Merc->clear();
    lbldsproduto->clear();
    if (LBLREF && layout_ == Layout::Roupas3)
        LBLREF->clear();
    edt_quantidade->setText(QStringLiteral("1"));
    Edt_Merc->setFocus();
}

void TEtiquetasPpla::Button2Click()
{
    // remove() acts on the current row, so there has to be one.
    if (Etiquetas->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    Etiquetas->remove();
}

// Chooses the way out: the sheet layouts leave at once for ImprimeRelatorio, which asks its own
// confirmation; the brand's tag under PPLB goes to a report form; everything else becomes a block
// of bytes for the chosen port. The rows stay in the list afterwards, so the same labels can be
// printed again.
void TEtiquetasPpla::Button3Click()
{
    if (PorRelatorio()) {
        ImprimeRelatorio();
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Confirmar a impressão de códigos de barras ?"), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    if (PadraoEscolhido() == QLatin1String("PPLB") && layout_ == Layout::Marca) {
        // The form works on the live table, not on a copy, so the table is put on its first row
        // before the preview and again after it.
        Etiquetas->first();
        // The report form lives for its preview only.
        auto etiqueta = std::make_unique<TfrmEtiquetaMird>(*Etiquetas);
        protegido([&] { etiqueta->QuickRep1.preview(this); });
        Etiquetas->first();
        return;
    }
    if (PadraoEscolhido() == QLatin1String("PPLB")) {
        // No PPLB command set exists for this tag: say so rather than seem to print.
        AvisoUsuario(QStringLiteral("O padrão PPLB não está disponível para esta etiqueta."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        return;
    }
    QList<EtiquetaPpla> linhas = Linhas();
    QByteArray jobs;
    bool pronto = false;
    protegido([&] {
        if (layout_ == Layout::Joias) {
            // The jewellery label reads each description again from the register.
            Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            q.setSql(QStringLiteral("select DESCRMERC from MERCAD where CDMRC = :CDMRC"));
            // One query is reused with a new parameter, so it is closed before each round. A
            // product no longer in the register keeps the description it had when it was listed.
            // Only the copy in `linhas` changes, not the grid.
            for (EtiquetaPpla& e : linhas) {
                q.close();
                q.setParam(QStringLiteral("CDMRC"), e.cdmrc);
                q.open();
                if (!q.eof())
                    e.descricao = q.field(0).asString();
            }
            jobs = JobsEtiquetaJoias(linhas);
        } else {
            // Only the clothing layouts get here: jewellery took the branch above, and the sheet
            // layouts left at the top of the method. The last alternative is therefore the brand's
            // tag.
            const ModeloEtiquetaRoupa modelo = layout_ == Layout::Roupas3   ? ModeloEtiquetaRoupa::TresLinhas
                                               : layout_ == Layout::Roupas2 ? ModeloEtiquetaRoupa::DuasLinhas
                                                                            : ModeloEtiquetaRoupa::Marca;
            jobs = JobsEtiquetaRoupas(linhas, modelo, TextoLojaEtiquetasPpla());
        }
        // Reached only if every query and the building of the jobs succeeded; otherwise nothing is
        // sent to the port, not even part of the labels.
        pronto = true;
    });
    if (!pronto)
        return;
    QString erro;
    if (!EscrevePorta(PortaEscolhida(), jobs, &erro))
        TrataErro(erro);
    Etiquetas->first();
}

// Adds three keyboard habits to the form: checking the product on leaving its box, adding on
// reaching the button in the jewellery layout, and Enter as a step to the next field.
bool TEtiquetasPpla::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == Edt_Merc && SaidaDoUsuario(event)) {
        // The check may show a message and move the focus, so it is queued until the current focus
        // change is over. By then the window may be closed or destroyed: the QPointer covers the
        // second case and isVisible() the first.
        QPointer<TEtiquetasPpla> guarda(this);
        QMetaObject::invokeMethod(this, [guarda] { if (guarda && guarda->isVisible()) guarda->Edt_MercExit(); },
                                  Qt::QueuedConnection);
    }
    // The jewellery form adds as the keyboard reaches "Incluir" (Enter from the quantity); a mouse
    // click adds once, through the click.
    if (event->type() == QEvent::FocusIn && watched == Button1 && layout_ == Layout::Joias
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
        QPointer<TEtiquetasPpla> guarda(this);
        // Queued for the same reason, as Button1Click puts the focus back in the product box while
        // this focus event is still being delivered.
        QMetaObject::invokeMethod(this, [guarda] { if (guarda && guarda->isVisible()) guarda->Button1Click(); },
                                  Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && watched != Button1) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // In the jewellery layout, Enter in the quantity box thus reaches Button1 with a focus
            // reason other than the mouse, which sets off the addition above. Returning true ends
            // the key here, so the dialog does not act on it too.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Pairs each menu name with a function that builds its window, so a window exists only while its
// entry is in use and each opening starts with an empty list.
void RegistraEtiquetasPpla()
{
    const std::pair<const char*, std::function<TEtiquetasPpla*()>> entradas[] = {
        {"EtiquetasJoias", [] { return new TFrm_Etiquetasjoias; }},
        {"EtiquetasRoupas3Linhas", [] { return new TFrm_EtiquetasRoupas; }},
        {"EtiquetasRoupas2Linhas", [] { return new TFrm_EtiquetasRoupas2; }},
        {"EtiquetaSurfWear", [] { return new TFrm_EtiquetasRoupas3; }},
        {"EtiquetaJatoTinta", [] { return new TFrm_RelEtiqJt; }},
        {"EtiquetaGondola", [] { return new TFrm_RelEtiqGondola; }},
    };
    // The init-capture copies the function into the callback: the array is local and gone when the
    // menu is used, and a structured binding cannot be captured by its plain name before C++20.
    for (const auto& [entrada, cria] : entradas)
        RegistraEntradaMenu(QString::fromLatin1(entrada), [cria = cria](TFrm_principal&) {
            // The QPointer becomes null if the window was already destroyed during the modal call;
            // the delete is then harmless instead of a second one.
            QPointer<TEtiquetasPpla> janela = cria();
            ui::modal(janela);
            delete janela.data();
        });
}

// ------------------------------------------------------------------ the sheet labels

int EtiquetasPorLinha(TEtiquetasPpla::Layout layout)
{
    // Three shelf labels at steps of 66.7 mm take 200.1 mm of the 210 mm width of A4. The number
    // also fixes how many numbered field sets ImprimeRelatorio defines, and for the other sheet
    // layout it must not exceed the four left edges listed in MontaRelatorio.
    return layout == TEtiquetasPpla::Layout::Gondola ? 3 : 4;
}

namespace {

// The shelf label's price: as few decimals as it needs, no thousands separator (12,50 shows 12,5).
QString PrecoGondolaEtiqueta(double preco)
{
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    // The shortest form that still gives the same number: 1234.5 becomes "1234,5" and 12.0 becomes
    // "12".
    return br.toString(preco, 'f', QLocale::FloatingPointShortest);
}

} // namespace

// Prints in three stages: ETIQUETA is emptied and refilled with one row per label, its rows are
// regrouped side by side in LinhasRelatorio, and the report is previewed over that table. A
// failure at any stage ends the method, so the preview never shows a half-built sheet.
void TEtiquetasPpla::ImprimeRelatorio()
{
    if (!AvisoUsuario(QStringLiteral("Confirmar a impressão das etiquetas ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    // The emptying has its own commit. If the insertion below fails, its rollback takes back the
    // new rows only and the table stays empty; the old labels do not return.
    try {
        Query del(DmQuiroval->DbQuiroval, t);
        del.setSql(QStringLiteral("delete from ETIQUETA"));
        del.execSql();
    } catch (const std::exception& e) {
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval, e);
        return;
    }
    if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval))
        return;
    try {
        Query ins(DmQuiroval->DbQuiroval, t);
        ins.setSql(QStringLiteral(
            "insert into ETIQUETA (CDMRC, DESCRMERC, QTDE, PRUNIT) values (:CDMRC, :DESCRMERC, 1, :PRUNIT)"));
        // A quantity of 3 becomes three rows of QTDE 1, because each row of ETIQUETA fills one
        // position on the sheet. The description is cut to 30 characters, the width of the
        // DESCRMERC fields defined below.
        for (const EtiquetaPpla& e : Linhas())
            for (int copia = 0; copia < e.quantidade; ++copia) {
                ins.setParam(QStringLiteral("CDMRC"), e.cdmrc);
                ins.setParam(QStringLiteral("DESCRMERC"), e.descricao.left(30));
                ins.setParam(QStringLiteral("PRUNIT"), e.preco);
                ins.execSql();
            }
    } catch (const std::exception& e) {
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval, e);
        return;
    }
    if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval))
        return;
    const int porLinha = EtiquetasPorLinha(layout_);
    bool pronto = false;
    protegido([&] {
        // Created once and then only emptied: the report's expressions hold a reference to this
        // very table, so replacing it would leave them pointing at the old one. The layout is
        // fixed for the window's life, so the number of fields stays right.
        if (!LinhasRelatorio) {
            LinhasRelatorio = new MemTable(this);
            for (int i = 1; i <= porLinha; ++i) {
                LinhasRelatorio->addFieldDef(QStringLiteral("CDMRC%1").arg(i), FieldType::String, 13);
                LinhasRelatorio->addFieldDef(QStringLiteral("DESCRMERC%1").arg(i), FieldType::String, 30);
                LinhasRelatorio->addFieldDef(QStringLiteral("PRUNIT%1").arg(i), FieldType::Float);
            }
            LinhasRelatorio->createDataSet();
        }
        LinhasRelatorio->emptyTable();
        Query& etiquetas = *DmQuiroval->Qr_Etiqueta;
        etiquetas.close();
        etiquetas.setSql(QStringLiteral("select * from ETIQUETA order by CDMRC"));
        etiquetas.open();
        // A row holds the next labels in code order; the last one may leave positions empty.
        int posicao = porLinha;
        for (etiquetas.first(); !etiquetas.eof(); etiquetas.next()) {
            if (posicao == porLinha) {
                LinhasRelatorio->append();
                posicao = 0;
            }
            ++posicao;
            LinhasRelatorio->fieldByName(QStringLiteral("CDMRC%1").arg(posicao))
                .setValue(etiquetas.fieldByName(QStringLiteral("CDMRC")).asString());
            LinhasRelatorio->fieldByName(QStringLiteral("DESCRMERC%1").arg(posicao))
                .setValue(etiquetas.fieldByName(QStringLiteral("DESCRMERC")).asString());
            LinhasRelatorio->fieldByName(QStringLiteral("PRUNIT%1").arg(posicao))
                .setValue(etiquetas.fieldByName(QStringLiteral("PRUNIT")).asFloat());
            if (posicao == porLinha)
                LinhasRelatorio->post();
        }
        // Full rows were posted inside the loop, so the table is still inserting only when the
        // last row is partly filled; in the example of seven labels, the row holding the seventh.
        if (LinhasRelatorio->state() == MemTable::State::Insert)
            LinhasRelatorio->post();
        LinhasRelatorio->first();
        pronto = true;
    });
    if (!pronto)
        return;
    // MontaRelatorio adds a detail band to the same Relatorio object; a second run would add
    // another band and print the labels twice. Later previews reuse the layout and read the
    // refilled table.
    if (!relatorioMontado_) {
        MontaRelatorio();
        relatorioMontado_ = true;
    }
    protegido([&] { Relatorio.preview(this); });
}

// Lays out one detail band with the fields of each position side by side. The expressions are
// functions that read the table's current row when the band is printed, so the layout holds no
// label data. LinhasRelatorio must exist already, as it is dereferenced here.
void TEtiquetasPpla::MontaRelatorio()
{
    MemTable& linhas = *LinhasRelatorio;
    Relatorio.units = report::Units::Millimetres;
    Relatorio.orientation = report::Orientation::Portrait;
    Relatorio.font = QFont(QStringLiteral("Arial"), 10);
    const int porLinha = EtiquetasPorLinha(layout_);
    // The returned function keeps its own copy of the field name, which is a temporary at the
    // calls, but only a reference to the table.
    auto campo = [&linhas](const QString& nome) {
        return [&linhas, nome] { return linhas.fieldByName(nome).asString(); };
    };
    // A fixed text of a label position that holds a label.
    auto fixo = [&linhas](int i, const QString& texto) {
        return [&linhas, i, texto] {
            return linhas.fieldByName(QStringLiteral("CDMRC%1").arg(i)).asString().isEmpty() ? QString() : texto;
        };
    };
    if (layout_ == Layout::JatoTinta) {
        Relatorio.paper = report::Paper::Letter;
        Relatorio.margins = {10, 13, 2.5, 10};
        report::Band& linha = Relatorio.detail(linhas, 73.1);
        linha.name = QStringLiteral("Detalhe");
        // Left edges of the four positions in millimetres. The steps are uneven (45.5, 44.5 and
        // 44.2), so they are listed rather than worked out; `i` counts from 1, hence the index i -
        // 1.
        const double esquerdas[] = {19.9, 65.4, 109.9, 154.1};
        for (int i = 1; i <= porLinha; ++i) {
            const double x = esquerdas[i - 1];
            const QString cdmrc = QStringLiteral("CDMRC%1").arg(i);
            linha.addExpression(fixo(i, QStringLiteral("VELSARIN")), x + 5.9, 15.9);
            linha.addExpression(fixo(i, QStringLiteral("TROCA EM 15 DIAS")), x, 22.4);
            linha.addExpression(fixo(i, QStringLiteral("____/____/____")), x, 29.6);
            linha.addExpression(campo(cdmrc), x, 35.8, 26.1);
            linha.addExpression(campo(cdmrc), x, 50.4, 26.1);
            linha.addExpression(campo(QStringLiteral("DESCRMERC%1").arg(i)), x, 57.9, 26.1);
            linha.addExpression([&linhas, i] {
                // An unused position must stay blank. Its price field would still be read as a
                // number and print as zero, so the code field decides whether there is a label.
                if (linhas.fieldByName(QStringLiteral("CDMRC%1").arg(i)).asString().isEmpty())
                    return QString();
                return QStringLiteral("R$ ") + br::number(linhas.fieldByName(QStringLiteral("PRUNIT%1").arg(i)).asFloat(), 2);
            }, x, 65.4, 26.1);
        }
        return;
    }
    Relatorio.paper = report::Paper::A4;
    Relatorio.margins = {10, 10, 5, 5};
    report::Band& linha = Relatorio.detail(linhas, 33.9);
    linha.name = QStringLiteral("Detalhe");
    for (int i = 1; i <= porLinha; ++i) {
        // The positions start at 0, 66.7 and 133.4 mm, and the offsets below are measured from
        // there.
        const double x = (i - 1) * 66.7;
        linha.addExpression(campo(QStringLiteral("DESCRMERC%1").arg(i)), x + 3.2, 2.4, 60.6, 10.6).fontSize(12);
        linha.addExpression([&linhas, i] {
            // As on the other sheet, an empty code marks an unused position; the description and
            // the code print as empty text by themselves, but the price needs this test.
            if (linhas.fieldByName(QStringLiteral("CDMRC%1").arg(i)).asString().isEmpty())
                return QString();
            return PrecoGondolaEtiqueta(linhas.fieldByName(QStringLiteral("PRUNIT%1").arg(i)).asFloat());
        }, x + 62.9, 14.8).alignRight().fontSize(22).bold();
        linha.addExpression(campo(QStringLiteral("CDMRC%1").arg(i)), x + 2.4, 24.9).fontSize(12);
    }
}
