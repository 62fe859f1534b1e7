// The receivables list over 100 000 titles of one store against the bare data layer reading the
// same rows, on the same embedded database in the same run: the window opened from nothing with
// its first page painted, and the total of every title it lists (all rows fetched through the
// grid's query and summed). The bare side opens the list's select, and formats the page the grid
// showed or sums every row. Prints the time of each and the ratio list / bare layer.
#include "benchmarks/BancoDeMedida.h"
#include "benchmarks/JanelaDeMedida.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SqlScript.h"
#include "finance/RegrasFinanceiras.h"
#include "finance/Unt_consultaContasAReceber.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTitulos = 100000;
constexpr int kRodadas = 11;

const QVariantMap kParametrosReceber = {{QStringLiteral("CDLOJA"), QStringLiteral("001")},
                                        {QStringLiteral("SITUACAO"), QStringLiteral("A")}};

// The list's select, its first `linhas` rows fetched and every cell formatted; or, with `soma`,
// every row read and its face value added up.
Centavos camadaNuaReceber(Database& db, int linhas, bool soma)
{
    Query q(db);
    q.setSql(SqlContasAReceber(QString()));
    for (auto it = kParametrosReceber.begin(); it != kParametrosReceber.end(); ++it)
        q.setParam(it.key(), it.value());
    q.setDisplayFormat("VLTIT", ",0.00");
    q.open();
    Centavos total = 0;
    qsizetype chars = 0;
    if (soma) {
        Field& valor = q.fieldByName("VLTIT");
        for (; !q.eof(); q.next())
            total += CentavosDe(valor.value());
    } else {
        for (int i = 0; i < linhas && !q.eof(); ++i, q.next())
            for (int c = 0; c < q.fieldCount(); ++c)
                chars += q.field(c).displayText().size();
        if (chars == 0)
            std::puts("?");
    }
    return total;
}

void pintaReceber(TFrm_ConsultaContasAReceber& l)
{
    if (l.Dbg_Grid->viewport()->grab().isNull())
        std::puts("?");
}

void abreListaReceber()
{
    auto* l = new TFrm_ConsultaContasAReceber;
    l->show();
    QCoreApplication::processEvents();
    pintaReceber(*l);
    l->close();
    delete l;
}

// The list's total: every row of its query fetched (the grid following) and summed.
Centavos totalDaLista(TFrm_ConsultaContasAReceber& l)
{
    Query& q = *l.Qr_Lista;
    q.close();
    q.open();
    Field& valor = q.fieldByName("VLTIT");
    Centavos total = 0;
    {
        // As the windows walk a query their grid shows: the grid catches up once, at the end.
        const DataSet::ControlsDisabled percurso(q);
        for (q.first(); !q.eof(); q.next())
            total += CentavosDe(valor.value());
        q.first();
    }
    pintaReceber(l);
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RespostaDeMedida resposta;
    ui::setHandler(&resposta);
    QTemporaryDir dir;
    // A tenth of the titles received; one client in a hundred titles.
    const QString path = CriaBancoDoSistema(dir, QStringLiteral(
        "insert into LOJA (CDLOJA, FANTASIA) values ('001', 'CENTRO');"
        "insert into CONTA (CODCONTA, DESCRCONTA, TIPO, CDLOJA) values (1, 'BANCO', 'Banco', '001');"
        "insert into PLANODECONTAS (CDPLAN, DESCRPLAN, SOMATORIO) values ('0101030001', 'VENDAS A PRAZO', 'N');"
        "insert into MEIOPGTO (CDMPG, DESCRMEIO, FINMEIO, CDPLAN) values ('BOL', 'BOLETO', 'R', '0101030001');"
        "set term ^ ;"
        "execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into CLIENTES (CDCLIE, NOME, FANTASIA, STATUS) values (:i, 'CLIENTE ' || :i, 'C' || :i, 'A'); "
        "i = i + 1; end end^"
        "execute block as declare i integer = 1; begin while (i <= %2) do begin "
        "insert into CONTASARECEBER (SEQUENCIA, CDLOJA, CDCLIE, NTITULO, NBOLETO, PARCELA, DTITULO, DTVNC, VLTIT, "
        "DESCONTO, JUROS, TAXAS, CDMPG, CODCONTA, CDPLAN, SITUACAO, HISTCR, USUARIOCAD, DATACAD) values (:i, '001', "
        "mod(:i, %1) + 1, :i, :i, 1, dateadd(mod(:i, 700) day to date '2025-01-01'), "
        "dateadd(mod(:i, 700) + 30 day to date '2025-01-01'), 10 + mod(:i, 500) * 1.25, 0, 0, 0, 'BOL', 1, "
        "'0101030001', iif(mod(:i, 10) = 0, 'R', 'A'), 'VENDA A PRAZO', 'ANA', current_timestamp); "
        "i = i + 1; end end^"
        "set term ; ^").arg(kTitulos / 100).arg(kTitulos));

    TDmQuiroval dm;
    dm.DbQuiroval.setDatabaseName(path);
    dm.DbQuiroval.setUserName("SYSDBA");
    dm.DbQuiroval.open();
    TFrm_principal principal;
    principal.ComboEmpresa->addItem(QStringLiteral("001   -  CENTRO"));
    principal.ComboEmpresa->setCurrentIndex(0);
    Database& db = dm.DbQuiroval;

    auto* aberta = new TFrm_ConsultaContasAReceber;
    aberta->show();
    QCoreApplication::processEvents();
    const int pagina = aberta->Modelo->rowCount();
    const Centavos daLista = totalDaLista(*aberta);
    const Centavos daCamada = camadaNuaReceber(db, 0, true);
    if (daLista != daCamada)
        std::printf("totals differ: %lld and %lld\n", static_cast<long long>(daLista), static_cast<long long>(daCamada));

    struct Tarefa {
        const char* nome;
        std::function<void()> lista;
        std::function<void()> nua;
    };
    const std::vector<Tarefa> tarefas = {
        {"open the list: window, first page painted", [&] { abreListaReceber(); },
         [&] { camadaNuaReceber(db, pagina, false); }},
        {"total of the open titles: every row read", [&] { totalDaLista(*aberta); },
         [&] { camadaNuaReceber(db, 0, true); }},
    };
    for (int i = 0; i < 10; ++i)
        abreListaReceber();
    std::printf("%d titles, %d open; first page: %d rows; total %s\n", kTitulos, kTitulos - kTitulos / 10, pagina,
                qPrintable(FormataCentavos(daLista)));
    std::printf("%-46s %10s %10s %7s\n", "task", "list (ms)", "bare (ms)", "ratio");
    for (const Tarefa& t : tarefas) {
        t.lista();
        t.nua();
        std::vector<double> a, b;
        for (int r = 0; r < kRodadas; ++r) {
            if (r % 2) {
                a.push_back(MedeMs(t.lista));
                b.push_back(MedeMs(t.nua));
            } else {
                b.push_back(MedeMs(t.nua));
                a.push_back(MedeMs(t.lista));
            }
            QCoreApplication::processEvents();
        }
        const double ma = MedianaDasMedidas(a), mb = MedianaDasMedidas(b);
        std::printf("%-46s %10.2f %10.2f %7.2f\n", t.nome, ma, mb, ma / mb);
    }
    aberta->close();
    delete aberta;
    return 0;
}
