// The sale header's order intake: the client's pending orders through the order chooser, or one
// typed order at a time; the lookups that feed them, and the lock once the item tab is opened.
#include "sales/Unt_DetalhesCabVendas.h"

#include "core/ClientesRepresentante.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "finance/CamposTitulo.h"
#include "db/BrLocale.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "partners/TelaClientes.h"
#include "platform/Dialogs.h"
#include "products/EscolhaLocal.h"
#include "sales/FICHAVND1.h"
#include "sales/LancamentoVenda.h"
#include "sales/RegrasVendas.h"

#include <utility>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVariantMap>
#include <QVector>

#include <optional>

namespace {

struct ItemEscolhaVenda {
    QString produto, cor, oc;
    double pedida = 0, quantidade = 0, preco = 0, desconto = 0;
};

// The chooser's Ok in the sale context: the unserved items of the marked orders, the sum of their
// money discounts and the list of their numbers go into the header (Frm_DetalhesCabVendas). It
// writes no database row.
void TrazPedidosParaVenda(const TFrm_EscolhaLocal& escolha)
{
    TFrm_DetalhesCabVendas* venda = Frm_DetalhesCabVendas;
    if (!venda || !DmQuiroval || !Frm_principal)
        return;
    Database& db = DmQuiroval->DbQuiroval;
    const QString loja = Frm_principal->CodigoEmpresa();
    MemTable& produtos = *venda->ClientDataSetProdutos;
    double numerosDeSerie = 0;
    int proximo = 1;
    qint64 descontoCentavos = 0;
    QStringList escolhidos;
    for (const QString& marcada : escolha.EntradasMarcadas()) {
        const int pedido = marcada.left(11).trimmed().toInt();
        Query cab(db, DmQuiroval->IBTransactionQuiroval);
        cab.setSql(QStringLiteral("select NUMEROSERIE, DESCONTO from CABPEDVENDAS where NPEDIDO = :NPEDIDO"));
        cab.setParam(QStringLiteral("NPEDIDO"), pedido);
        cab.open();
        const bool comSerie = !cab.eof() && cab.fieldByName(QStringLiteral("NUMEROSERIE")).asString() == QLatin1String("S");
        const qint64 desconto =
            cab.eof() ? 0 : dbvalue::toDecimal(cab.fieldByName(QStringLiteral("DESCONTO")).value(), 2).units();

        // Only what is still to serve: an over-served item would come in negative and the posting
        // would take it back into stock.
        Query itens(db, DmQuiroval->IBTransactionQuiroval);
        itens.setSql(QStringLiteral("select CDMRC, COR, QTPEDIDA, QTATEND, PRUNIT, DESCONTO, OC from MERCPEDVENDAS "
                                    "where NPEDIDO = :NPEDIDO and QTPEDIDA - coalesce(QTATEND, 0) > 0"));
        itens.setParam(QStringLiteral("NPEDIDO"), pedido);
        QVector<ItemEscolhaVenda> doPedido;
        bool passou = false;
        for (itens.open(); !itens.eof(); itens.next()) {
            ItemEscolhaVenda it;
            it.produto = itens.fieldByName(QStringLiteral("CDMRC")).asString();
            it.cor = itens.fieldByName(QStringLiteral("COR")).asString();
            it.oc = itens.fieldByName(QStringLiteral("OC")).asString();
            it.pedida = itens.fieldByName(QStringLiteral("QTPEDIDA")).asFloat();
            it.quantidade = it.pedida - itens.fieldByName(QStringLiteral("QTATEND")).asFloat();
            it.preco = itens.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            it.desconto = itens.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            if (comSerie) {
                numerosDeSerie += it.pedida;
                if (numerosDeSerie > TFrm_EscolhaLocal::MaximoNumerosDeSerie) {
                    passou = true;
                    break;
                }
            }
            doPedido.append(it);
        }
        if (passou) {
            // The message says this order on was not brought in: none of it is, rows, discount or number.
            AvisoUsuario(QStringLiteral("ATENÇÃO: numero de produtos passou a quantidade máxima para a nota, em função "
                                        "dos numeros de seríe. Portando os pedidos a PARTIR do pedido ")
                             + QString::number(pedido)
                             + QStringLiteral(", não foram colocados para esta venda. O(S) PEDIDOS(S) ANTERIOR(ES) FORAM."),
                         QStringLiteral("OK"), QStringLiteral("I"));
            break;
        }
        for (const ItemEscolhaVenda& it : doPedido) {
            const double disponivel = venda->PegaEstoque(it.produto, it.cor);
            const QString descricao = DmQuiroval->BuscaMercVendas(it.produto);
            produtos.append();
            produtos.fieldByName(QStringLiteral("ITEM")) = proximo++;
            produtos.fieldByName(QStringLiteral("DESCRMERC")) = descricao;
            produtos.fieldByName(QStringLiteral("CDLOJA")) = loja;
            produtos.fieldByName(QStringLiteral("NBOLETO")) = 0;
            produtos.fieldByName(QStringLiteral("OC")) = it.oc;
            produtos.fieldByName(QStringLiteral("cdmrc")) = it.produto;
            produtos.fieldByName(QStringLiteral("Cor")) = it.cor;
            produtos.fieldByName(QStringLiteral("NPEDIDO")) = pedido;
            produtos.fieldByName(QStringLiteral("QUANTIDADE")) = it.quantidade;
            produtos.fieldByName(QStringLiteral("PRUNIT")) = it.preco;
            produtos.fieldByName(QStringLiteral("DESCONTO")) = it.desconto;
            produtos.fieldByName(QStringLiteral("TBOLETO")) = QStringLiteral("V");
            produtos.fieldByName(QStringLiteral("TIPOOPER")) = QStringLiteral("V");
            produtos.fieldByName(QStringLiteral("Disponivel")) = disponivel;
            produtos.post();
        }
        escolhidos << QString::number(pedido);
        descontoCentavos += desconto;
    }
    venda->Edt_Desconto->setValue(Decimal(descontoCentavos, 2).toDouble());
    venda->LblPedidos->setText(escolhidos.join(QLatin1Char(',')));
    Frm_principal->GravaBanco();
}

void AvisoPedidosVenda(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

QString LojaPedidosVenda()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString TextoPedidosVenda(const QVariantMap& linha, const char* coluna)
{
    return dbvalue::toString(linha.value(QLatin1String(coluna))).trimmed();
}

// The pending orders with their store and client, as the chooser and the order lookup show them.
const QString kSelectPedidosVenda = QStringLiteral(
    "select CabPedVendas.*, Loja.Fantasia, Clientes.* from Loja, CabPedVendas, Clientes "
    "where Loja.CdLoja = CabPedVendas.CdLoja and Clientes.CdClie = CabPedVendas.CdClie and ");

// The orders of the clients the user may see: nothing for a user who sees every client.
QString CondicaoClientePedidosVenda(const RestricaoClientes& restricao)
{
    return restricao.Ativa() ? QStringLiteral(" and exists (select 1 from Clientes where Clientes.CdClie = "
                                              "CabPedVendas.CdClie and ")
                                   + restricao.Condicao() + QLatin1Char(')')
                             : QString();
}

} // namespace

void TFrm_DetalhesCabVendas::DesabilitaBotoes()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_cliente, BtnCliente, Edt_pedido2, BtnPedido})
        w->setEnabled(false);
}

// ------------------------------------------------------------------ chooser mode

void TFrm_DetalhesCabVendas::Edt_ClienteExit()
{
    // The date comes next for a clerk who moves on by Enter or Tab; one who clicked another field
    // (or its lookup) goes on typing there.
    const auto paraAData = [this] {
        if (!saidaParaOutroCampo_)
            Dtp_Venda->setFocus();
    };
    if (!Descricoesf2()) {
        paraAData();
        return;
    }
    if (!ParametrosDaLojaAtual().mostraPedidos) {
        paraAData();
        return;
    }
    if (!DmQuiroval || Edt_cliente->text().trimmed().isEmpty())
        return;
    bool ok = false;
    const qint64 cliente = Edt_cliente->text().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    // The orders of a client the user may not see are none either.
    const RestricaoClientes restricao = RestricaoClientes::DoUsuario();
    Query& pedidos = *DmQuiroval->Qr_CabPedVendas;
    pedidos.close();
    pedidos.setSql(kSelectPedidosVenda
                   + restricao.Junta(QStringLiteral("CabPedVendas.Situacao = 'P' and CabPedVendas.CdClie = :cdclie "
                                                    "and CabPedVendas.CdLoja = :cdloja"))
                   + QStringLiteral(" order by CabPedVendas.NPedido"));
    pedidos.setParam(QStringLiteral("cdclie"), cliente);
    pedidos.setParam(QStringLiteral("cdloja"), LojaPedidosVenda());
    restricao.Vincula(pedidos);
    pedidos.open();
    if (pedidos.eof()) {
        AvisoPedidosVenda(QStringLiteral(
            "Não existem pedidos pendentes para o cliente informado. A venda será efetuada sem pedido."));
        return;
    }
    // The chooser runs once for a sale: the client is fixed from here on.
    Edt_cliente->setEnabled(false);
    BtnCliente->setEnabled(false);
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("Vendas");
    auto* escolha = Frm_EscolhaLocal = new TFrm_EscolhaLocal(this);
    escolha->AoConfirmar = [](TFrm_EscolhaLocal& e) {
        bool trouxe = false;
        // A failed read keeps the window open; what came in before stays in the header.
        protegido([&] {
            TrazPedidosParaVenda(e);
            trouxe = true;
        });
        return trouxe;
    };
    ui::modal(escolha);
    delete escolha;
    Dtp_Venda->setFocus();
}

// ------------------------------------------------------------------ typed mode

void TFrm_DetalhesCabVendas::Edt_pedido2Exit()
{
    if (Edt_pedido2->text().trimmed().isEmpty() || !Descricoesf2())
        return;
    if (!CarregaDadosPedido())
        return;
    PrazosDigitados = Prazos();
    // Every order that fed the sale, in the order they came in.
    const QString numero = Edt_pedido2->text().trimmed();
    LblPedidos->setText(LblPedidos->text().isEmpty() ? numero : LblPedidos->text() + QLatin1Char(',') + numero);
}

bool TFrm_DetalhesCabVendas::CarregaDadosPedido()
{
    if (!DmQuiroval)
        return false;
    Database& db = DmQuiroval->DbQuiroval;
    bool ok = false;
    const qint64 numero = Edt_pedido2->text().trimmed().toLongLong(&ok);
    // The order of a client the user may not see is no order, as in the chooser.
    const RestricaoClientes restricao = RestricaoClientes::DoUsuario();
    QVariantMap parametros{{QStringLiteral("NPEDIDO"), numero}};
    if (restricao.Ativa())
        parametros.insert(QStringLiteral("cdcom"), restricao.cdcom);
    const QVariantMap pedido =
        ok ? BuscaLinha(db, QStringLiteral("select * from CABPEDVENDAS where SITUACAO = 'P' and NPEDIDO = :NPEDIDO")
                                + CondicaoClientePedidosVenda(restricao),
                        parametros)
           : QVariantMap();
    if (pedido.isEmpty()) {
        AvisoPedidosVenda(kPedidoNaoEncontradoOuAtendido);
        Edt_pedido2->setFocus();
        return false;
    }
    if (TextoPedidosVenda(pedido, "CDLOJA") != LojaPedidosVenda()) {
        AvisoPedidosVenda(QStringLiteral("Pedido não encontrado ou atendido ou pertence a outro local."));
        Edt_pedido2->setFocus();
        return false;
    }
    // An order loaded twice would have its items served twice.
    if (LblPedidos->text().split(QLatin1Char(','), Qt::SkipEmptyParts).contains(QString::number(numero))) {
        AvisoPedidosVenda(QStringLiteral("O pedido %1 já foi carregado nesta venda.").arg(numero));
        Edt_pedido2->setFocus();
        return false;
    }
    // The order's values go into the header through its table of fields, as a stored sale's do.
    MostraNoCabecalho("OBS", pedido.value(QStringLiteral("OBSS2")));

    const QString cnpj = TextoPedidosVenda(
        BuscaLinha(db, QStringLiteral("select CGC from CLIENTES where CDCLIE = :CDCLIE"),
                   {{QStringLiteral("CDCLIE"), pedido.value(QStringLiteral("CDCLIE"))}}),
        "CGC");
    if (lblcgc->text().isEmpty()) {
        lblcgc->setText(cnpj);
    } else {
        lblcgc1->setText(cnpj);
        if (lblcgc1->text() != lblcgc->text()) {
            AvisoPedidosVenda(QStringLiteral("CNPJ diferente do primeiro. Reiniciar o processo."));
            // Closing writes nothing: the sale is started again.
            saindo_ = true;
            close();
            return false;
        }
    }

    Edt_cliente->setText(TextoPedidosVenda(pedido, "CDCLIE"));
    for (int i = 0; i < 12; ++i) {
        const QByteArray prazo = "PRAZO" + QByteArray::number(i + 1);
        MostraNoCabecalho(prazo.constData(), TextoPedidosVenda(pedido, prazo.constData()));
    }
    MostraNoCabecalho("ACOMPANHAMENTO", pedido.value(QStringLiteral("ACOMPANHAMENTO")));

    const QString primeiro = Edt_prazo[0]->text().trimmed();
    const bool aVista = (primeiro == QLatin1String("0") || primeiro == QLatin1String("00"))
                        && Edt_prazo[1]->text().trimmed().isEmpty();
    MostraNoCabecalho("TIPO", aVista ? QStringLiteral("0") : QStringLiteral("1"));

    for (const auto& [coluna, doPedido] : {std::pair{"CDCOM", "CDCOM"}, std::pair{"CONTATO", "CONTATO"},
                                           std::pair{"PEDIDOCLIENTE", "PEDIDOCLIENTE"}, std::pair{"OBSS1", "OBSS1"},
                                           std::pair{"CDTRANSPORTADOR", "CDTRANSPORTADOR"}, std::pair{"CDMPG", "MEIOPGTO"}})
        MostraNoCabecalho(coluna, TextoPedidosVenda(pedido, doPedido));
    MostraNoCabecalho("PERCDESCONTO", 0);
    MostraNoCabecalho("DESCACRES", 0);

    // The order's "C" (CIF) and "F" (FOB), else none: the freight indicator and the freight type
    // by their stored codes.
    const QString frete = TextoPedidosVenda(pedido, "CIFFOB");
    const int indicador = frete == QLatin1String("C") ? 0 : frete == QLatin1String("F") ? 1 : 2;
    MostraNoCabecalho("TPFRETE2", indicador == 0 ? QStringLiteral("0") : indicador == 1 ? QStringLiteral("1") : QStringLiteral("9"));
    MostraNoCabecalho("CONTAFRETE", QString::number(indicador));
    Totaliza();

    Query itens(db, DmQuiroval->IBTransactionQuiroval);
    itens.setSql(QStringLiteral(
        "select m.CDMRC, m.COR, m.QTPEDIDA, m.QTATEND, m.PRUNIT, m.COMISSAOPRODVENDA, m.XPED, m.NITEMPED, m.UNIDADE, "
        "Mercad.DESCRMERC, Mercad.CFOP from MERCPEDVENDAS m join CABPEDVENDAS c on c.NPEDIDO = m.NPEDIDO "
        "join LOJA on LOJA.CDLOJA = c.CDLOJA left join MERCAD on MERCAD.CDMRC = m.CDMRC where m.NPEDIDO = :NPEDIDO"));
    itens.setParam(QStringLiteral("NPEDIDO"), numero);
    itens.open();
    if (itens.eof()) {
        AvisoPedidosVenda(QStringLiteral("O pedido escolhido não tem produtos associados."));
        return false;
    }
    MostraNoCabecalho("CFOP", itens.fieldByName(QStringLiteral("CFOP")).asString());
    MemTable& t = *ClientDataSetProdutos;
    const QString loja = LojaPedidosVenda();
    for (; !itens.eof(); itens.next()) {
        const double falta =
            itens.fieldByName(QStringLiteral("QTPEDIDA")).asFloat() - itens.fieldByName(QStringLiteral("QTATEND")).asFloat();
        if (falta <= 0)
            continue;
        const QString produto = itens.fieldByName(QStringLiteral("CDMRC")).asString();
        const QString cor = itens.fieldByName(QStringLiteral("COR")).asString();
        t.append();
        t.fieldByName(QStringLiteral("ITEM")) = ProximoItem++;
        t.fieldByName(QStringLiteral("DESCRMERC")) = itens.fieldByName(QStringLiteral("DESCRMERC")).asString();
        t.fieldByName(QStringLiteral("CDLOJA")) = loja;
        t.fieldByName(QStringLiteral("NBOLETO")) = NumeroBoleto();
        t.fieldByName(QStringLiteral("cdmrc")) = produto;
        t.fieldByName(QStringLiteral("Cor")) = cor;
        t.fieldByName(QStringLiteral("cdund")) = QStringLiteral("UND");
        t.fieldByName(QStringLiteral("LOTE")) = QString();
        t.fieldByName(QStringLiteral("NPEDIDO")) = numero;
        t.fieldByName(QStringLiteral("QUANTIDADE")) = falta;
        t.fieldByName(QStringLiteral("PRUNIT")) = itens.fieldByName(QStringLiteral("PRUNIT")).value();
        t.fieldByName(QStringLiteral("COMISSAOPRODVENDA")) = itens.fieldByName(QStringLiteral("COMISSAOPRODVENDA")).value();
        t.fieldByName(QStringLiteral("DESCONTO")) = 0.0;
        t.fieldByName(QStringLiteral("TBOLETO")) = QStringLiteral("V");
        t.fieldByName(QStringLiteral("CFOP")) = itens.fieldByName(QStringLiteral("CFOP")).asString();
        for (const char* c : {"XPED", "NITEMPED", "UNIDADE"})
            t.fieldByName(QLatin1String(c)) = itens.fieldByName(QLatin1String(c)).asString();
        // The rule of a typed item: the client's rate, or the product's where the client has none.
        if (DmQuiroval)
            t.fieldByName(QStringLiteral("ICMS")) = AliquotaIcmsDoItemVenda(
                DmQuiroval->DbQuiroval, br::leTaxa(Edt_Icms->text().trimmed()).value_or(0), produto);
        else if (!Edt_Icms->text().trimmed().isEmpty())
            t.fieldByName(QStringLiteral("ICMS")) = br::leTaxa(Edt_Icms->text().trimmed()).value_or(0);
        t.fieldByName(QStringLiteral("TIPOOPER")) = QStringLiteral("V");
        t.fieldByName(QStringLiteral("Disponivel")) = PegaEstoque(produto, cor);
        t.post();
    }
    Descricoesf2();
    TotalizaProdutos();
    EditaProdutos();
    return true;
}

// ------------------------------------------------------------------ lookups

void TFrm_DetalhesCabVendas::BtnPedidoClick()
{
    if (!DmQuiroval)
        return;
    // Only the orders of the clients the user may see.
    const std::optional<RestricaoClientes> restricao = RestricaoClientes::ParaListar();
    if (!restricao)
        return;
    const QString condicao = restricao->Junta(QStringLiteral("CabPedVendas.Situacao = 'P' and CabPedVendas.CdLoja = :cdloja"));
    QVariantMap parametros{{QStringLiteral("cdloja"), LojaPedidosVenda()}};
    if (restricao->Ativa())
        parametros.insert(QStringLiteral("cdcom"), restricao->cdcom);
    bool vazia = true;
    protegido([&] {
        vazia = BuscaLinha(DmQuiroval->DbQuiroval,
                           QStringLiteral("select first 1 CabPedVendas.NPEDIDO from CabPedVendas where CabPedVendas.Situacao = 'P' "
                                          "and CabPedVendas.CdLoja = :cdloja")
                               + CondicaoClientePedidosVenda(*restricao),
                           parametros)
                    .isEmpty();
    });
    if (vazia) {
        AvisoPedidosVenda(QStringLiteral("Não foram encontrados pedidos pendentes."));
        return;
    }
    BuscaTelaCampo b{DmQuiroval->Qr_CabPedVendas,
                     kSelectPedidosVenda + condicao,
                     QStringLiteral("Loja, CabPedVendas,Clientes"),
                     QStringLiteral("CabPedVendas.*,Loja.Fantasia,clientes.*"),
                     QStringLiteral("where Loja.CdLoja = CabPedVendas.CdLoja and Clientes.CdClie = CabPedVendas.CdClie and ")
                         + condicao,
                     {},
                     {{QStringLiteral("NPedido"), QStringLiteral("Pedido nº"), 60},
                      {QStringLiteral("DtPedido"), QStringLiteral("Data do pedido"), 120},
                      {QStringLiteral("CdLoja"), QStringLiteral("Local"), 60},
                      {QStringLiteral("Nome"), QStringLiteral("Cliente"), 635}},
                     QStringLiteral("NPedido"),
                     {},
                     QStringLiteral("Pedidos de venda em aberto"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em pedidos"),
                     parametros};
    protegido([&] {
        // The store and the representative are bound parameters; their values stay with the lookup's texts.
        DmQuiroval->Qr_CabPedVendas->close();
        DmQuiroval->Qr_CabPedVendas->setSql(b.sql);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            DmQuiroval->Qr_CabPedVendas->setParam(it.key(), it.value());
        AbreBusca(b, Edt_pedido2, nullptr);
    });
    // Leaving the order edit runs the typed intake: run here, as the focus leaving the edit would,
    // and only once.
    Edt_pedido2->setEnabled(true);
    const QScopedValueRollback<bool> semSaida(avisando_, true);
    Edt_pedido2->setFocus();
    protegido([&] { Edt_pedido2Exit(); });
    if (!saindo_)
        Dtp_Venda->setFocus();
}

void TFrm_DetalhesCabVendas::MenuItem2Click()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo b = BuscaClientesDocumento(ColunasBuscaClientes::Endereco);
    b.ordem.clear();
    bool aberta = false;
    protegido([&] { aberta = AbreBuscaClientes(b, Edt_cliente, nullptr); });
    if (!aberta)
        return;
    // Leaving the client edit runs the chooser intake: run here, as the focus leaving the edit would,
    // and only once.
    const QScopedValueRollback<bool> semSaida(avisando_, true);
    Edt_cliente->setFocus();
    protegido([&] { Edt_ClienteExit(); });
    Edt_CdCom->setFocus();
}
