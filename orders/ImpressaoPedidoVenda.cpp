/*
 * Previews a sales order by what is still open on it: the quantity ordered less the quantity
 * attended. The constructor builds the report once, with expressions that read the members when
 * the report runs; Prepara then loads one order into those members and leaves the item query open
 * for the detail band. During a run each item adds to UnidadesAbertas and ValorAberto, the summary
 * prints them, and afterPrint sets them back to zero. ImprimePedidoVenda ties the steps together,
 * and Prepara has to succeed before the preview.
 */
#include "orders/ImpressaoPedidoVenda.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "core/ValorDaLinha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/BrLocale.h"

namespace {

// Copies the first row into a map, so the values outlive the local query; no row gives an empty
// map. Keys are put in upper case, and lookups must use that form. When two columns carry the same
// name, the later one in the select replaces the earlier.
QVariantMap PrimeiraLinhaImpressaoPedido(Database& db, const QString& sql, const QString& parametro, const QVariant& valor)
{
    Query q(db);
    q.setSql(sql);
    q.setParam(parametro, valor);
    q.open();
    QVariantMap linha;
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            linha.insert(q.field(i).name().toUpper(), q.field(i).value());
    return linha;
}

// Looks up one text by key. The SQL has to name its parameter CHAVE and select a single column,
// because first() takes the lowest key of the map and not the first column of the select. A blank
// key returns empty without a query, and so does a key that is not found.
QString UmCampoImpressaoPedido(Database& db, const QString& sql, const QVariant& valor)
{
    if (dbvalue::toString(valor).trimmed().isEmpty())
        return QString();
    const QVariantMap l = PrimeiraLinhaImpressaoPedido(db, sql, QStringLiteral("CHAVE"), valor);
    return l.isEmpty() ? QString() : dbvalue::toString(l.first()).trimmed();
}

} // namespace

TImpressaoPedidoVenda::TImpressaoPedidoVenda(Database& db) : Qr_MercPedVendas(db), db_(db)
{
    MontaRelatorio();
}

QString TImpressaoPedidoVenda::Valor(const char* coluna) const
{
    // The name is matched exactly against the upper-case keys of pedido_, so it has to be written
    // in upper case.
    return dbvalue::toString(pedido_.value(QLatin1String(coluna))).trimmed();
}

QString TImpressaoPedidoVenda::Endereco(const char* logradouro, const char* endereco, const char* numero,
                                        const char* complemento, const char* bairro, const char* cidade,
                                        const char* estado, const char* cep) const
{
    // District, city and state are looked up here, so one address can cost three queries whenever
    // its expression is evaluated, and the database must stay open while the report runs. The
    // state lookup returns the very code it was given, which drops a code that ESTADO does not
    // hold. A blank CEP skips FormataCep so that it stays empty.
    QStringList partes{Valor(logradouro), Valor(endereco), Valor(numero), Valor(complemento),
                       UmCampoImpressaoPedido(db_, QStringLiteral("select BAIRRO from BAIRRO where CODBAI = :CHAVE"),
                                              pedido_.value(QLatin1String(bairro))),
                       UmCampoImpressaoPedido(db_, QStringLiteral("select CIDADE from CIDADE where CODCID = :CHAVE"),
                                              pedido_.value(QLatin1String(cidade))),
                       UmCampoImpressaoPedido(db_, QStringLiteral("select CDEST from ESTADO where CDEST = :CHAVE"),
                                              pedido_.value(QLatin1String(estado))),
                       Valor(cep).isEmpty() ? QString() : FormataCep(Valor(cep))};
    // Empty parts go before the join, so they leave no double blanks: "Rua", "das Flores", "10",
    // "" and "Centro" give "Rua das Flores 10 Centro".
    partes.removeAll(QString());
    return partes.join(QLatin1Char(' '));
}

bool TImpressaoPedidoVenda::Prepara(int numero, const QString& razaoEmpresa)
{
    UnidadesAbertas = 0;
    ValorAberto = Decimal(0, 2);
    // The left join keeps the order even when its client row is missing. Columns of both tables
    // share one map, so a name found in both ends up with the client's value, which is null when
    // there is no client.
    pedido_ = PrimeiraLinhaImpressaoPedido(
        db_,
        QStringLiteral("select P.*, C.* from CABPEDVENDAS P left join CLIENTES C on C.CDCLIE = P.CDCLIE "
                       "where P.NPEDIDO = :NPEDIDO"),
        QStringLiteral("NPEDIDO"), numero);
    // The query selects the key itself: the report shows the representative's code, and nothing
    // when COMIS does not hold it.
    representante_ = UmCampoImpressaoPedido(db_, QStringLiteral("select CDCOM from COMIS where CDCOM = :CHAVE"),
                                            pedido_.value(QStringLiteral("CDCOM")));
    meioPagamento_ = UmCampoImpressaoPedido(db_, QStringLiteral("select DESCRMEIO from MEIOPGTO where CDMPG = :CHAVE"),
                                            pedido_.value(QStringLiteral("MEIOPGTO")));
    // Cleared first because the block below is skipped for an order without a carrier, which would
    // otherwise show the carrier of the order prepared before it.
    transportadora_.clear();
    if (!Valor("CDTRANSPORTADOR").isEmpty()) {
        const QVariantMap f = PrimeiraLinhaImpressaoPedido(
            db_, QStringLiteral("select RAZAO, CGC, TELEFONE, CELULAR, FAX from FORNEC where CDFRN = :CDFRN"),
            QStringLiteral("CDFRN"), Valor("CDTRANSPORTADOR").toInt());
        if (!f.isEmpty()) {
            auto t = [&](const char* c) { return dbvalue::toString(f.value(QLatin1String(c))).trimmed(); };
            // The CNPJ and phone labels are written even when their values are blank, while the
            // mobile and fax parts appear only when filled.
            transportadora_ = t("RAZAO") + QStringLiteral(" - CNPJ: ") + t("CGC") + QStringLiteral(" - Fone: ") + t("TELEFONE");
            if (!t("CELULAR").isEmpty())
                transportadora_ += QStringLiteral(" - ") + t("CELULAR");
            if (!t("FAX").isEmpty())
                transportadora_ += QStringLiteral(" - FAX: ") + t("FAX");
        }
    }
    Qr_MercPedVendas.close();
    // The left join keeps an item whose product is no longer in MERCAD. Items already attended in
    // full are not filtered out; they print with an open quantity of 0.
    Qr_MercPedVendas.setSql(QStringLiteral(
        "select I.*, M.DESCRMERC, M.PALET, M.PRAT, M.MARCA, M.CDMRCFRN from MERCPEDVENDAS I "
        "left join MERCAD M on M.CDMRC = I.CDMRC where I.NPEDIDO = :NPEDIDO order by I.CDMRC"));
    Qr_MercPedVendas.setParam(QStringLiteral("NPEDIDO"), numero);
    Qr_MercPedVendas.open();
    // An order without items returns false, with the order's data already replaced but the company
    // label untouched. On success the query stays open, since the detail band reads its rows.
    if (Qr_MercPedVendas.isEmpty())
        return false;
    LblEmpresa->setText(razaoEmpresa);
    return true;
}

// Runs from the constructor, before an order is read, so whatever depends on the order is given as
// a function and not as a text. Those functions hold `this`, so the object must stay alive, and at
// the same address, for as long as the report is used.
void TImpressaoPedidoVenda::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Pedido de venda");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Portrait;
    r.margins = {10, 10, 10, 10};
    r.previewMaximized = true;
    // The returned function keeps the bare pointer to the column name, which is fine for string
    // literals; a name built at run time needs its own copy, as in the PRAZO loop.
    auto v = [this](const char* c) { return [this, c] { return Valor(c); }; };

    report::Band& cab = r.pageHeader(300);
    cab.addLabel(QStringLiteral("Data"), 0, 0).bold();
    cab.addSystemData(report::SysKind::Date, 40, 0);
    LblEmpresa = &cab.addLabel(QString(), 0, 0);
    LblEmpresa->alignCenter().fullWidth().bold();
    cab.addLabel(QStringLiteral("Página :"), 620, 0).bold();
    cab.addSystemData(report::SysKind::PageNumber, 680, 0);
    cab.addLabel(QStringLiteral("Hora"), 0, 18).bold();
    cab.addSystemData(report::SysKind::Time, 40, 18);
    cab.addExpression([this] { return QStringLiteral("Pedido de Cliente nº ") + Valor("NPEDIDO") + QStringLiteral("  ")
                                      + Valor("USUARIOCADI"); },
                      220, 18)
        .bold();
    cab.addExpression([this] { return QStringLiteral("Representante: ") + representante_; }, 540, 18);
    cab.addHLine(0, 38);
    cab.addLabel(QStringLiteral("Nº da OC."), 0, 44).bold();
    cab.addExpression(v("PEDIDOCLIENTE"), 70, 44, 200);
    cab.addLabel(QStringLiteral("Comprador:"), 280, 44).bold();
    cab.addExpression(v("CONTATO"), 360, 44, 180);
    cab.addLabel(QStringLiteral("Dt Pedido :"), 560, 44).bold();
    cab.addExpression([this] { return br::date(dbvalue::toDate(pedido_.value(QStringLiteral("DTPEDIDO")))); }, 640, 44);
    cab.addLabel(QStringLiteral("Razão Social :"), 0, 64).bold();
    cab.addExpression([this] { return Valor("CDCLIE") + QStringLiteral(" - ") + Valor("NOME"); }, 100, 64, 360);
    cab.addLabel(QStringLiteral("Telefone :"), 470, 64).bold();
    cab.addExpression(v("FONERES"), 540, 64, 90);
    cab.addLabel(QStringLiteral("Celular :"), 630, 64).bold();
    cab.addExpression(v("CELRES"), 690, 64, 90);
    cab.addLabel(QStringLiteral("C.N.P.J. /CPF :"), 0, 84).bold();
    cab.addExpression([this] {
        // A TIPO other than "J", blank included, is treated as a person and prints the CPF.
        return Valor("TIPO") == QLatin1String("J") ? FormataCnpj(Valor("CGC")) : FormataCpf(Valor("CPF"));
    }, 110, 84, 200);
    cab.addLabel(QStringLiteral("Ins. Estadual :"), 400, 84).bold();
    cab.addExpression(v("INSCEST"), 500, 84, 200);
    cab.addLabel(QStringLiteral("Endereço :"), 0, 104).bold();
    cab.addExpression([this] { return Endereco("LOGRADOURO", "ENDRES", "NUMERO", "COMPLEMENTO", "BAIRES", "CIDRES",
                                               "ESTRES", "CEPRES"); },
                      100, 104, 620);
    cab.addLabel(QStringLiteral("End.Entrega :"), 0, 124).bold();
    cab.addExpression([this] { return Endereco("LOGRADOUROENTR", "ENDENTR", "NUMEROENTR", "COMPLEMENTOENTR", "BAIENTR",
                                               "CIDENTR", "ESTENTR", "CEPENTR"); },
                      100, 124, 620);
    cab.addLabel(QStringLiteral("End.Cobrança :"), 0, 144).bold();
    cab.addExpression([this] { return Endereco("LOGRADOUROCOB", "ENDCOB", "NUMEROCOB", "COMPLEMENTOCOB", "BAICOB",
                                               "CIDCOB", "ESTCOB", "CEPCOB"); },
                      100, 144, 620);
    cab.addLabel(QStringLiteral("Prazos (Dias) :"), 0, 164).bold();
    for (int i = 0; i < 12; ++i) {
        // The name is built in the loop, so the expression captures the QByteArray by value; a
        // plain pointer would dangle after the iteration. The first pass gives PRAZO1 at 110 and
        // the last PRAZO12 at 550, in steps of 40 with 36 of width.
        const QByteArray coluna = QStringLiteral("PRAZO%1").arg(i + 1).toLatin1();
        cab.addExpression([this, coluna] { return Valor(coluna.constData()); }, 110 + i * 40, 164, 36);
    }
    cab.addLabel(QStringLiteral("Meio Pagto:"), 0, 184).bold();
    cab.addExpression([this] { return meioPagamento_; }, 90, 184, 300);
    cab.addLabel(QStringLiteral("Obs.:"), 0, 204).bold();
    cab.addExpression(v("OBSS1"), 50, 204, 300);
    cab.addHLine(0, 226);
    cab.addLabel(QStringLiteral("Ref"), 0, 232).bold();
    cab.addLabel(QStringLiteral("Emb."), 110, 232).bold();
    cab.addLabel(QStringLiteral("Descrição"), 190, 232).bold();
    cab.addLabel(QStringLiteral("Qtd"), 520, 232).bold();
    cab.addLabel(QStringLiteral("Preço"), 590, 232).bold();
    cab.addLabel(QStringLiteral("Unit R$"), 590, 248).bold();
    cab.addLabel(QStringLiteral("Total"), 680, 232).bold();
    cab.addLabel(QStringLiteral("R$"), 680, 248).bold();

    // Capturing this reference by reference binds the functions to the member query itself, so
    // they remain valid after this method returns.
    Query& q = Qr_MercPedVendas;
    // Reads the row the query stands on: 10 ordered and 4 attended give 6. The result is negative
    // when more was attended than ordered.
    auto aberta = [&q] {
        return q.fieldByName(QStringLiteral("QTPEDIDA")).asFloat() - q.fieldByName(QStringLiteral("QTATEND")).asFloat();
    };
    // The open quantity's line, exact: the price and discount at the cent they print at.
    auto valorAberto = [&q] {
        const Decimal pedida = ExatoDaLinha(q.fieldByName(QStringLiteral("QTPEDIDA")));
        const Decimal atendida = ExatoDaLinha(q.fieldByName(QStringLiteral("QTATEND")));
        const auto centavos = [&q](const char* c) {
            return ExatoDaLinha(q.fieldByName(QLatin1String(c))).rescaled(2).value_or(Decimal(0, 2));
        };
        // The subtraction is an addition of the negated units at the same scale: 4.00, held as 400
        // at scale 2, becomes -400 at scale 2. With price 12,50, discount 0,50 and 6 open, the
        // line is 6 x 12,00 = 72,00. If the addition fails, the quantity counts as zero.
        return ValorDaLinha(centavos("PRUNIT"), centavos("DESCONTO"),
                            pedida.plus(Decimal(-atendida.units(), atendida.scale())).value_or(Decimal(0, 6)));
    };
    report::Band& linha = r.detail(q, 34);
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 108).fontSize(8);
    linha.addField(QStringLiteral("COR"), 110, 0, 78).fontSize(8);
    linha.addField(QStringLiteral("DESCRMERC"), 190, 0, 320).fontSize(8);
    // Shown without decimals, while the line value uses the exact quantity, so a fractional
    // quantity looks rounded beside its total.
    linha.addExpression([aberta] { return br::number(aberta(), 0, true); }, 510, 0, 50).alignRight().fontSize(8);
    linha.addExpression([&q] { return br::number(q.fieldByName(QStringLiteral("PRUNIT")).asFloat(), 2, true); }, 570, 0, 70)
        .alignRight()
        .fontSize(8);
    linha.addExpression([valorAberto] { return FormataValorDaLinha(valorAberto()); }, 650, 0, 80).alignRight().fontSize(8);
    linha.addExpression([&q] {
        auto t = [&q](const char* c) { return q.fieldByName(QLatin1String(c)).asString(); };
        return QStringLiteral("Palet: ") + t("PALET") + QStringLiteral("   Prat.: ") + t("PRAT") + QStringLiteral("   Marca: ")
             + t("MARCA") + QStringLiteral("   Cód.: ") + t("CDMRCFRN");
    }, 110, 16, 600).fontSize(7);
    // Adds up with the same two functions that print the line, so the summary agrees with the
    // detail. The flag argument is left alone, so no item is suppressed here.
    linha.beforePrint = [this, aberta, valorAberto](report::Band&, bool&) {
        UnidadesAbertas += aberta();
        SomaDaLinha(ValorAberto, valorAberto());
    };

    report::Band& fim = r.summary(130);
    fim.addHLine(0, 2);
    fim.addLabel(QStringLiteral("Total de Unidades:"), 0, 8).bold();
    fim.addExpression([this] { return br::number(UnidadesAbertas, 0, true); }, 130, 8, 80).alignRight();
    fim.addLabel(QStringLiteral("TOTAL PEDIDO (R$)"), 460, 8).bold();
    fim.addExpression([this] {
        // The order's own discount is taken off in full, however much of the order is attended:
        // 72,00 open less 5,00 prints 67,00. The sum works on a copy, so evaluating the expression
        // again does not subtract the discount twice.
        const Decimal desconto = dbvalue::toDecimal(pedido_.value(QStringLiteral("DESCONTO")), 2);
        Decimal total = ValorAberto;
        SomaDaLinha(total, Decimal(-desconto.units(), desconto.scale()));
        return FormataValorDaLinha(total);
    }, 620, 8, 110).alignRight().bold();
    fim.addLabel(QStringLiteral("Tipo de Frete:"), 0, 28).bold();
    fim.addExpression([this] {
        // Any value other than "C" or "F", blank included, prints as "Sem frete".
        const QString f = Valor("CIFFOB");
        return f == QLatin1String("C") ? QStringLiteral("CIF") : f == QLatin1String("F") ? QStringLiteral("FOB")
                                                                                         : QStringLiteral("Sem frete");
    }, 110, 28, 100);
    fim.addLabel(QStringLiteral("Email XML :"), 240, 28).bold();
    fim.addExpression(v("EMAIL4"), 330, 28, 400);
    fim.addLabel(QStringLiteral("Transportadora:"), 0, 48).bold();
    fim.addExpression([this] { return transportadora_; }, 110, 48, 620);
    fim.addExpression([this] { return Valor("OBSS2") + QStringLiteral(" Acompanhamento : ") + Valor("ACOMPANHAMENTO"); },
                      0, 70, 730)
        .wrap();
    // Without this, running the report again without a new Prepara would start from the old sums,
    // and 6 open units would print as 12.
    r.afterPrint = [this](report::Report&) {
        UnidadesAbertas = 0;
        ValorAberto = Decimal(0, 2);
    };
}

void ImprimePedidoVenda(int numero, QWidget* parent)
{
    if (!DmQuiroval)
        return;
    protegido([&] {
        // The report lives in this local object, whose members its expressions read, so it has to
        // exist until the preview is done.
        TImpressaoPedidoVenda impressao(DmQuiroval->DbQuiroval);
        // False means the order has no items, and the user is told instead of seeing an empty
        // preview. Without a main window the company name is left empty.
        if (!impressao.Prepara(numero, Frm_principal ? Frm_principal->RazaoEmpresa : QString())) {
            AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        impressao.QuickRep1.preview(parent);
    });
}
