#include "reports/Unt_RelDre.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/RegrasFinanceiras.h"
#include "db/BrLocale.h"
#include "reports/Dgr.h"
#include "reports/EnterVisualiza.h"
#include "reports/TabelasTrabalho.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <functional>

TFrm_RelDre* Frm_RelDre = nullptr;

// DmQuiroval must exist before the form, since the initializers use it unchecked. The user and the
// store given to Calculo are read once, here. The two queries are members declared before QckDre,
// so they are destroyed after the report whose lambdas refer to Qr_Dre.
TFrm_RelDre::TFrm_RelDre(QWidget* parent)
    : TFiltroRelatorio(parent),
      Calculo(std::make_unique<TCalculoDgr>(DmQuiroval->DbQuiroval, UsuarioTabelaTrabalho(), LojaAtual())),
      Qr_Dre(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      Qr_Plano(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelDre"));
    setWindowTitle(QStringLiteral("Demonstrativo gerencial de resultados (DGR)"));
    resize(665, 300);
    Panel1->setGeometry(0, 69, 665, 231);

    auto* meses = new QGroupBox(QStringLiteral("Informe  o mês e ano "), Panel1);
    meses->setGeometry(8, 4, 200, 80);
    auto* de = new QLabel(QStringLiteral("Inicial"), meses);
    de->setGeometry(10, 24, 60, 17);
    MskMesAno1 = CriaMascaraTela(meses, "MskMesAno1", "99/9999");
    MskMesAno1->setGeometry(80, 22, 90, 21);
    auto* ate = new QLabel(QStringLiteral("Final"), meses);
    ate->setGeometry(10, 50, 60, 17);
    MskMesAno2 = CriaMascaraTela(meses, "MskMesAno2", "99/9999");
    MskMesAno2->setGeometry(80, 48, 90, 21);

    RgRel = new TRadioGroup(QStringLiteral("Relatório por"),
                             {QStringLiteral("Competência (Data do título)"), QStringLiteral("Caixa (Data do pagamento)")}, Panel1);
    RgRel->setObjectName(QStringLiteral("RgRel"));
    RgRel->setGeometry(216, 4, 240, 80);
    RgRel->setItemIndex(0);

    auto* dias = new QGroupBox(QStringLiteral("Numero de dias úteis no mês"), Panel1);
    dias->setGeometry(464, 4, 192, 80);
    Edt_Dias = new QLineEdit(dias);
    Edt_Dias->setObjectName(QStringLiteral("Edt_Dias"));
    Edt_Dias->setGeometry(10, 30, 60, 21);
    Edt_Dias->setMaxLength(4);
    // The same figure that a typed zero is replaced with when the report is run.
    Edt_Dias->setText(QStringLiteral("22"));

    RgConsolida = new TRadioGroup(QStringLiteral("Relatório por"),
                                   {QStringLiteral("Empresa selecionada"), QStringLiteral("Todas as empresas")}, Panel1);
    RgConsolida->setObjectName(QStringLiteral("RgConsolida"));
    RgConsolida->setGeometry(8, 92, 448, 48);
    RgConsolida->EmColunas(2);
    RgConsolida->setItemIndex(0);

    LblStatus = new QLabel(QStringLiteral("AGUARDE: ELABORANDO O DGR ........"), Panel1);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 150, 448, 20);
    LblStatus->hide();

    // The months and the days take digits only (the mask holds the slash); the shared keys move
    // between the month edits.
    for (QLineEdit* e : {MskMesAno1, MskMesAno2, Edt_Dias})
        AceitaSoNumeros(e);
    Controla(MskMesAno1);
    Controla(MskMesAno2);
    // Hands the final month's edit a callback that runs Visualiza, so the report can be asked for
    // from the last field.
    new TEnterVisualiza(MskMesAno2, [this] { Visualiza(); });
    // Also creates the three header labels that TFrame11TbListarClick writes to; until then their
    // pointers are null.
    MontaRelatorio();
}

TFrm_RelDre::~TFrm_RelDre()
{
    // Only the registered instance clears the global, so destroying another one leaves it intact.
    if (Frm_RelDre == this)
        Frm_RelDre = nullptr;
}

// Both months start at the current one. The text is given without the slash, which belongs to the
// mask: March 2024 is set as 032024.
void TFrm_RelDre::FormShow()
{
    move(105, 113);
    const QString mes = QDate::currentDate().toString(QStringLiteral("MMyyyy"));
    MskMesAno1->setText(mes);
    MskMesAno2->setText(mes);
    MskMesAno1->setFocus();
}

// Commits what is pending in the shared transaction before the base handles the closing; the
// result of the commit does not hold the window open.
void TFrm_RelDre::closeEvent(QCloseEvent* event)
{
    GravaTransacao(DmQuiroval->IBTransactionQuiroval);
    TFiltroRelatorio::closeEvent(event);
}

// The early return also keeps a zero Base out of the division. With a Base of 1000, an amount of
// 250 gives 25,00.
QString TFrm_RelDre::Percentual(double valor) const
{
    if (valor == 0 || Base == 0)
        return QStringLiteral("0,00");
    return br::numberPrecision(valor * 100.0 / Base, 5, 2);
}

// Adds up the rows marked SOMATORIO 'N' under the head and sub-head of the row being printed, so
// Qr_Dre must be open and standing on that row. A separate Query is used because moving Qr_Dre
// would upset the running report.
double TFrm_RelDre::SomaDoSubCabecalho()
{
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    q.setSql(QStringLiteral("select sum(VALOR) as SOMA from DRETEMPORARIA where USUARIO = :USUARIO and SOMATORIO = 'N'"
                            " and CABECALHO = :CABECALHO and SUBCABECALHO = :SUBCABECALHO"));
    q.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
    q.setParam(QStringLiteral("CABECALHO"), Qr_Dre->fieldByName(QStringLiteral("CABECALHO")).asString());
    q.setParam(QStringLiteral("SUBCABECALHO"), Qr_Dre->fieldByName(QStringLiteral("SUBCABECALHO")).asString());
    q.open();
    return q.fieldByName(QStringLiteral("SOMA")).asFloat();
}

// Works in stages, each of which can end the run: marking, reading the filter, clearing, loading,
// accumulating, checking and previewing. The order matters, as each stage reads what the one
// before it wrote.
void TFrm_RelDre::TFrame11TbListarClick()
{
    // The settlements' bank entries are counted through their titles: out of the statement at
    // every run, before any check.
    bool marcadas = false;
    // marcadas turns true only after the update went through, so a failure handled by protegido is
    // still noticed below.
    protegido([&] {
        DefineDreDasBaixas(DmQuiroval->IBTransactionQuiroval, QStringLiteral("N"));
        marcadas = true;
    });
    if (!marcadas || !GravaTransacao(DmQuiroval->IBTransactionQuiroval))
        return;

    // An empty field counts as 1 day, while 0 or text that is no number becomes 22. The corrected
    // figure is written back so that the user sees the days the statement was worked out with.
    QString dias = Edt_Dias->text().trimmed();
    if (dias.isEmpty())
        dias = QStringLiteral("1");
    else if (dias.toInt() <= 0)
        dias = QStringLiteral("22");
    Edt_Dias->setText(dias);

    // A month outside 01-12 is no month: told as an empty one rather than failing in the dates.
    FiltroDgr f;
    // The month and year go straight into the filter through the reference arguments; a false
    // answer stops the run with the focus on the field to correct.
    if (!MesAnoDaMascaraRel(MskMesAno1, f.mesInicial, f.anoInicial)) {
        AvisoUsuario(QStringLiteral("Informe o mês/ano inicial."), QStringLiteral("OK"), QStringLiteral("I"));
        MskMesAno1->setFocus();
        return;
    }
    if (!MesAnoDaMascaraRel(MskMesAno2, f.mesFinal, f.anoFinal)) {
        AvisoUsuario(QStringLiteral("Informe o mês/ano final."), QStringLiteral("OK"), QStringLiteral("I"));
        MskMesAno2->setFocus();
        return;
    }
    // Only the second choice gives 1; any other state of the group falls back to 0, the first
    // choice. The same holds for the store scope below.
    f.base = RgRel->ItemIndex() == 1 ? 1 : 0;
    f.abrangencia = RgConsolida->ItemIndex() == 1 ? 1 : 0;
    f.diasUteis = dias.toInt();
    QrLblEmpresa->setText(EmpresaAtual());

    protegido([&] {
        Qr_Plano->close();
        Qr_Plano->setSql(TCalculoDgr::SqlPlanoDoDgr());
        Qr_Plano->open();
        // Checked before the status label is shown, so this way out has nothing to hide. The
        // return leaves only the lambda.
        if (Qr_Plano->isEmpty()) {
            AvisoUsuario(QStringLiteral("A tabela de plano de contas está vazia."), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        LblStatus->show();
        // Lets the label be painted before the long calculation holds the event loop. User input
        // is excluded so that a second click cannot start another run inside this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The filter has to be in place before CarregaTemporario and Acumula, as it carries the
        // period, basis, scope and days chosen on the form.
        Calculo->filtro = f;
        // Rows left from an earlier run would be added to the new ones, so the calculation does
        // not start unless the clearing succeeded.
        if (!LimpaTabelaTrabalho(TabelaTrabalho::Dre)) {
            LblStatus->hide();
            return;
        }
        // The loaded rows are committed before Acumula works on them; if either step fails there
        // is no preview.
        Calculo->CarregaTemporario();
        if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval) || !Calculo->Acumula()) {
            LblStatus->hide();
            return;
        }
        {
            // A total of 0 over the user's rows is taken as nothing found.
            Query soma(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            soma.setSql(QStringLiteral("select sum(VALOR) as SOMA from DRETEMPORARIA where USUARIO = :USUARIO"));
            soma.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
            soma.open();
            if (soma.fieldByName(QStringLiteral("SOMA")).asFloat() == 0) {
                AvisoUsuario(QStringLiteral("Não foram encontrados registros."), QStringLiteral("OK"), QStringLiteral("I"));
                LblStatus->clear();
                return;
            }
        }
        {
            Query base(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
            base.setSql(QStringLiteral("select VALOR from DRETEMPORARIA where USUARIO = :USUARIO and CABECALHO = '01'"
                                       " and SUBCABECALHO = ''"));
            base.setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
            base.open();
            Base = base.eof() ? 0 : base.fieldByName(QStringLiteral("VALOR")).asFloat();
        }
        QrLblTipo->setText(f.base == 1 ? QStringLiteral("Acumulativo por caixa") : QStringLiteral("Acumulativo por competência"));
        QrLblPeriodo->setText(Calculo->Periodo);
        // The sort follows the nesting of the report groups. A group opens when its field changes
        // from one row to the next, so another order would print the same head more than once.
        // Rows with both amounts at zero are left out.
        Qr_Dre->close();
        Qr_Dre->setSql(QStringLiteral("select * from DRETEMPORARIA where USUARIO = :USUARIO"
                                      " and (VALOR <> 0 or VALOR2 <> 0)"
                                      " order by CABECALHO, SUBCABECALHO, CONTA, SUBCONTA"));
        Qr_Dre->setParam(QStringLiteral("USUARIO"), UsuarioTabelaTrabalho());
        Qr_Dre->open();
        QckDre.preview(this);
        LblStatus->hide();
    });
}

// Called once, by the constructor. The lambdas refer to the Query object behind Qr_Dre, so it may
// be closed and reopened with new SQL, but the unique_ptr must not be given another object.
void TFrm_RelDre::MontaRelatorio()
{
    report::Report& r = QckDre;
    r.documentTitle = QStringLiteral("Demonstrativo Gerencial de Resultados");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Landscape;
    Query& q = *Qr_Dre;
    const auto texto = [&q](const char* campo) { return q.fieldByName(QString::fromLatin1(campo)).asString(); };
    const auto valor = [&q] { return q.fieldByName(QStringLiteral("VALOR")).asFloat(); };
    const auto tipo = [texto] { return texto("TIPO").trimmed(); };
    constexpr double xValor = 760, xPercentual = 900, lValor = 120, lPercentual = 100;

    report::Band& cab = r.columnHeader(100);
    cab.name = QStringLiteral("CabecalhoColunas");
    // The band owns the label; the form keeps only a pointer, to fill in the company at each run.
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(QStringLiteral("Demonstrativo Gerencial de Resultados"), 0, 28).fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Página :"), 900, 4);
    cab.addSystemData(report::SysKind::PageNumber, 1000, 4);
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 40, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 40, 20);
    QrLblPeriodo = &cab.addLabel(QString(), 0, 50);
    QrLblPeriodo->fullWidth().alignCenter().bold();
    QrLblTipo = &cab.addLabel(QString(), 0, 66);
    QrLblTipo->fullWidth().alignCenter();
    cab.addLabel(QStringLiteral("R$"), xValor, 82, lValor).alignRight().bold();
    cab.addLabel(QStringLiteral("%"), xPercentual, 82, lPercentual).alignRight().bold();
    cab.addHLine(0, 98);

    // Each group's band prints the fields of the first row of its group.
    report::Band& cabecalho = r.addGroup(QStringLiteral("CABECALHO")).header(20);
    cabecalho.name = QStringLiteral("GrupoCabecalho");
    cabecalho.addExpression([texto] { return texto("CABECALHO") + QStringLiteral(" - ") + texto("DESCCAB"); }, 0, 3, 700).bold();
    auto& valorCab = cabecalho.addField(QStringLiteral("VALOR"), xValor, 3, lValor).format(QStringLiteral(",0.00"));
    valorCab.alignRight().bold();
    auto* percentualCab = &cabecalho.addLabel(QString(), xPercentual, 3, lPercentual);
    percentualCab->alignRight().bold();
    // Settles the head's last two columns. Heads 14 and 15 show their raw figure in the percentage
    // column, head 18 shows an amount with no percentage, and the others show the amount with its
    // share of Base. One set of items serves all the heads, so visibility and text are set each
    // time; otherwise a head would keep what the previous one left.
    cabecalho.beforePrint = [this, texto, valor, &valorCab, percentualCab](report::Band&, bool&) {
        const QString c = texto("CABECALHO").trimmed();
        // Lines 14 and 15 are ratios: the figure itself in the "%" column, no amount.
        valorCab.visible = c != u"14" && c != u"15";
        if (!valorCab.visible)
            percentualCab->setText(br::general(valor()));
        else if (c == u"18")
            percentualCab->setText(QString());
        else
            percentualCab->setText(Percentual(valor()));
    };

    report::Band& sub = r.addGroup(QStringLiteral("SUBCABECALHO")).header(18);
    sub.name = QStringLiteral("GrupoSubCabecalho");
    sub.addExpression([texto] { return texto("CABECALHO") + u'.' + texto("SUBCABECALHO") + QStringLiteral(" - ") + texto("DESCSUB"); },
                      20, 2, 680);
    sub.addField(QStringLiteral("VALOR"), xValor, 2, lValor).format(QStringLiteral(",0.00")).alignRight();
    auto* percentualSub = &sub.addLabel(QString(), xPercentual, 2, lPercentual);
    percentualSub->alignRight();
    // The group also opens for rows of other kinds, so the band prints only when the row has TIPO
    // 1. The percentage comes from the sum of the 'N' rows below the sub-head, not from the VALOR
    // printed beside it, and costs one query per printed band.
    sub.beforePrint = [this, tipo, percentualSub](report::Band&, bool& imprime) {
        imprime = tipo() == u"1";
        if (imprime)
            percentualSub->setText(Percentual(SomaDoSubCabecalho()));
    };

    // Builds the header of an account level; the two levels differ in field, indent, TIPO and
    // caption. Its own captures by reference last only while MontaRelatorio runs, so the lambdas
    // it stores in the bands copy what they need, including t.
    const auto nivel = [&](const char* grupo, const char* nome, double x, const char* codigoTipo,
                           std::function<QString()> legenda) {
        report::Band& b = r.addGroup(QString::fromLatin1(grupo)).header(16);
        b.name = QString::fromLatin1(nome);
        // The width shrinks by the indent so that captions end at the same place: 40 + 660 and 60
        // + 640 both reach 700, short of the amount at 760.
        b.addExpression(std::move(legenda), x, 1, 700 - x);
        b.addField(QStringLiteral("VALOR"), xValor, 1, lValor).format(QStringLiteral(",0.00")).alignRight();
        b.addExpression([this, valor] { return Percentual(valor()); }, xPercentual, 1, lPercentual).alignRight();
        const QString t = QString::fromLatin1(codigoTipo);
        // A row prints only at its own level and only with a positive amount; zero and negative
        // ones are skipped.
        b.beforePrint = [tipo, valor, t](report::Band&, bool& imprime) { imprime = tipo() == t && valor() > 0; };
    };
    // Codes 01, 02 and 03 give the caption 01.02.03 followed by the account's description; the
    // sub-account level adds its own code after a dash.
    nivel("CONTA", "GrupoConta", 40, "2", [texto] {
        return texto("CABECALHO") + u'.' + texto("SUBCABECALHO") + u'.' + texto("CONTA") + QStringLiteral(" - ")
               + texto("DESCCONTA");
    });
    nivel("SUBCONTA", "GrupoSubConta", 60, "3", [texto] {
        return texto("CABECALHO") + u'.' + texto("SUBCABECALHO") + u'.' + texto("CONTA") + QStringLiteral(" - ")
               + texto("SUBCONTA") + QStringLiteral(" - ") + texto("DESCSUBCONTA");
    });

    // The detail band has no items of its own: the group headers print the text, and this leaves a
    // thin gap after each row of TIPO 2.
    report::Band& det = r.detail(q, 4);
    det.name = QStringLiteral("Detalhe");
    det.beforePrint = [tipo](report::Band&, bool& imprime) { imprime = tipo() == u"2"; };
}
