/*
 * Tallies units sold by product group and net price band, then prints the tally as a grid.
 * Preenche clears the user's work rows, inserts and commits one row per group, adds up the sales
 * in memory, writes the counts by group and commits again. The list button runs Preenche first and
 * reads the same rows back with the group names. PlaGrpIndice and FaixasDePreco share one band
 * order, which ties together the array positions, the update's parameters and the printed columns.
 */
#include "reports/Unt_RelPlaGrp.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "reports/TabelasTrabalho.h"
#include "reports/Unt_RelPlanilha.h"

#include <QDateEdit>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QStringList>

#include <array>
#include <cmath>

TFrm_RelPlaGrp* Frm_RelPlaGrp = nullptr;

namespace {

// 30 bands of 100 (indexes 0 to 29) plus the 4000, 5000 and open-ended ones. It must equal the
// size of FaixasDePreco() and exceed the highest index PlaGrpIndice returns, since arrays and
// lists are indexed by it unchecked.
constexpr int kPlaGrpFaixas = 33;

// The band's index: 0 up to 100, 1 to 29 every 100 up to 3 000, 30 up to 4 000, 31 up to 5 000, 32 above.
int PlaGrpIndice(double preco)
{
    // In cents: a price less its discount may come out a hair above its round bound.
    const qint64 centavos = std::llround(preco * 100);
    // Zero and negative prices must stop here: the division below would turn 0 into index -1.
    if (centavos <= 10000)
        return 0;
    // The division rounds up, so a bound stays in the lower band. 200.00 is 20000 cents, 29999 /
    // 10000 = 2, less 1 gives index 1 (QT200); 200.01 gives 30000 / 10000 = 3, so index 2 (QT300).
    if (centavos <= 300000)
        return static_cast<int>((centavos + 9999) / 10000) - 1;
    if (centavos <= 400000)
        return 30;
    if (centavos <= 500000)
        return 31;
    return 32;
}

} // namespace

const QStringList& FaixasDePreco()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The position in the list is the band index; a new band has to be added here, in
    // PlaGrpIndice and in kPlaGrpFaixas together.
    static const QStringList faixas = [] {
        QStringList f;
        for (int limite = 100; limite <= 3000; limite += 100)
            f << QStringLiteral("QT%1").arg(limite);
        f << QStringLiteral("QT4000") << QStringLiteral("QT5000") << QStringLiteral("QTMAIS");
        return f;
    }();
    return faixas;
}

QString FaixaDePreco(double precoLiquido)
{
    return FaixasDePreco().at(PlaGrpIndice(precoLiquido));
}

TFrm_RelPlaGrp::TFrm_RelPlaGrp(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelPlaGrp"));
    setWindowTitle(QStringLiteral("Planilha de vendas "));
    resize(665, 170);
    move(105, 113);
    Panel1->resize(665, 100);
    // Enter moves on; the window has no other keys.
    teclas_ = Teclas::SoEnter;
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial ......................."), 8, 8);
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final .........................."), 8, 34);
    NovoAviso(8, 66, 640);
    IBQryPosicaoEstoque = new Query(DmQuiroval->DbQuiroval, this);
    IBQryPosicaoEstoque->setObjectName(QStringLiteral("IBQryPosicaoEstoque"));
    QR_RELATORIO = new Query(DmQuiroval->DbQuiroval, this);
    QR_RELATORIO->setObjectName(QStringLiteral("QR_RELATORIO"));
    // Comes last because the layout dereferences IBQryPosicaoEstoque, which must exist by then.
    MontaRelatorio();
}

TFrm_RelPlaGrp::~TFrm_RelPlaGrp()
{
    if (Frm_RelPlaGrp == this)
        Frm_RelPlaGrp = nullptr;
}

bool TFrm_RelPlaGrp::Preenche()
{
    if (!LimpaTabelaTrabalho(TabelaTrabalho::PlanilhaGrupo))
        return false;
    const QString usuario = UsuarioTabelaTrabalho();
    // Turns true only after the insert has run, so a failure inside protegido still reads as false
    // below.
    bool criadas = false;
    protegido([&] {
        Query insere(DmQuiroval->DbQuiroval);
        insere.setSql(QStringLiteral("insert into PLAGRUPO (USUARIO, CDGRP) select :USUARIO, CDGRUPO from GRUPO"));
        insere.setParam(QStringLiteral("USUARIO"), usuario);
        insere.execSql();
        criadas = true;
    });
    // The group rows are committed before any sale is read, so a failure while counting does not
    // undo them. A null main window counts as a failure too.
    if (!criadas || !Frm_principal || !Frm_principal->GravaBanco())
        return false;

    bool contadas = false;
    protegido([&] {
        ConsultaRel c;
        // The group is taken from the product register, so a sale counts under the group its
        // product has now.
        c.sql = QStringLiteral("select MERCVENDAS.CDMRC, MERCVENDAS.QUANTIDADE, MERCVENDAS.PRUNIT, MERCVENDAS.DESCONTO,"
                               " MERCAD.CDGRUPO from MERCVENDAS join CABVENDAS on %1"
                               " join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC where CABVENDAS.TBOLETO = 'V'")
                    .arg(JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"),
                                                QStringLiteral("CABVENDAS")));
        // The period and store conditions extend the where clause already begun above, and their
        // values travel in c.parametros to the loop below.
        c.Datas(QStringLiteral("CABVENDAS.DTVND"), Dtp_Data1->date(), Dtp_Data2->date());
        c.Loja(QStringLiteral("MERCVENDAS.CDLOJA"));
        Query& q = *QR_RELATORIO;
        q.close();
        q.setSql(c.sql);
        for (auto it = c.parametros.cbegin(); it != c.parametros.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QHash<QString, std::array<qint64, kPlaGrpFaixas>> contagens;
        for (q.first(); !q.eof(); q.next()) {
            // A product without a group has no row in PLAGRUPO to be counted in.
            const Field& grupo = q.fieldByName(QStringLiteral("CDGRUPO"));
            if (grupo.isNull())
                continue;
            // A group seen for the first time starts with 33 zeros, as the empty braces
            // value-initialise the array.
            auto achada = contagens.find(grupo.asString());
            if (achada == contagens.end())
                achada = contagens.insert(grupo.asString(), {});
            // The band follows the price after the discount: 250.00 less 50.00 counts in QT200.
            // Each item's quantity is made whole before it is added, not the sum at the end.
            const double liquido =
                q.fieldByName(QStringLiteral("PRUNIT")).asFloat() - q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            (*achada)[static_cast<size_t>(PlaGrpIndice(liquido))] +=
                br::wholeEven(q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat());
        }
        q.close();
        // A group with sales gets all its counts, 0 where it sold nothing; a code GRUPO does not
        // hold has no row to count in.
        QStringList colunas;
        // Column and parameter share the band's name, giving "QT100 = :QT100" and so on, which
        // lets the loop below set parameters straight from the list.
        for (const QString& f : FaixasDePreco())
            colunas << QStringLiteral("%1 = :%1").arg(f);
        Query grava(DmQuiroval->DbQuiroval);
        grava.setSql(QStringLiteral("update PLAGRUPO set %1 where USUARIO = :USUARIO and CDGRP = :CDGRP")
                         .arg(colunas.join(QStringLiteral(", "))));
        // One statement is reused for all groups; each pass sets every band again, so no count
        // carries over from the group before.
        for (auto it = contagens.cbegin(); it != contagens.cend(); ++it) {
            for (int i = 0; i < kPlaGrpFaixas; ++i)
                grava.setParam(FaixasDePreco().at(i), it.value()[static_cast<size_t>(i)]);
            grava.setParam(QStringLiteral("USUARIO"), usuario);
            grava.setParam(QStringLiteral("CDGRP"), it.key());
            grava.execSql();
        }
        contadas = true;
    });
    return contadas && Frm_principal->GravaBanco();
}

void TFrm_RelPlaGrp::TFrame11TbListarClick()
{
    // Lives until the method returns, so the notice covers both the filling and the listing.
    Aguarde aguarde(LblAviso, QString::fromUtf8(kAvisoPlanilha));
    if (!Preenche())
        return;
    ConsultaRel c;
    // The left join keeps a work row even if its group can't be found in GRUPO.
    c.sql = QStringLiteral("select P.*, G.DESCRGRUPO from PLAGRUPO P left join GRUPO G on G.CDGRUPO = P.CDGRP"
                           " where P.USUARIO = :USUARIO order by P.CDGRP");
    c.parametros = {{QStringLiteral("USUARIO"), UsuarioTabelaTrabalho()}};
    ListaRelatorio(*IBQryPosicaoEstoque, c, QuickRep1, nullptr, nullptr, true);
    IBQryPosicaoEstoque->close();
}

void TFrm_RelPlaGrp::MontaRelatorio()
{
    // The lambda below keeps a reference to the query object itself, not to this local name, so it
    // can be called when the report prints.
    Query& q = *IBQryPosicaoEstoque;
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Planilha de vendas");
    r.paper = report::Paper::Letter;
    r.font = QFont(QStringLiteral("Arial"), 8);
    report::Band& titulo = r.title(32);
    titulo.name = QStringLiteral("QRBand1");
    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("BandaDetalhe");
    // Cells of the report font: the name's 15 characters, then the counts.
    constexpr double celula = 6.3, xContagens = 17 * celula, largura = 9 * celula;
    titulo.addLabel(QStringLiteral("Marca"), 0, 0);
    linha.addExpression([&q] { return q.fieldByName(QStringLiteral("DESCRGRUPO")).asString().left(15); }, 0, 0);
    const QStringList& faixas = FaixasDePreco();
    for (int i = 0; i < faixas.size(); ++i) {
        // The counts start at 17 * 6.3 = 107.1 and step by 56.7, so the third band stands at
        // 220.5.
        const double x = xContagens + i * largura;
        const bool ultima = i == faixas.size() - 1;
        // Each heading takes two lines, such as "Ate" over "200", where mid(2) drops the "QT".
        // QTMAIS holds no number, so the last band is written out as "mais de" over "5000".
        titulo.addLabel(ultima ? QStringLiteral("mais de ") : QStringLiteral("Ate"), x, 0);
        titulo.addLabel(ultima ? QStringLiteral("5000") : faixas.at(i).mid(2), x, 16);
        linha.addField(faixas.at(i), x, 0);
    }
}
