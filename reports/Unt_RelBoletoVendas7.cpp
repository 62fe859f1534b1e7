/*
 * Lists the quotes of a period, either as a preview or in the layout meant for a text file. The
 * constructor builds both layouts once over the same query, so a listing only has to work out the
 * SQL, and ListaDocumentos receives it with the reports to use. While a layout prints, the handler
 * set by LinhaOrcamento runs for the quote the query stands on, adds it to somas_ and looks up the
 * two names. Both layouts share somas_, so each run must start with it at zero.
 */
#include "reports/Unt_RelBoletoVendas7.h"

#include "core/DTMQUIROVAL.h"
#include "core/GrupoRadio.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QDateEdit>
#include <QLineEdit>

#include <tuple>

TFrm_RelBoletoVendas7* Frm_RelBoletoVendas7 = nullptr;

TFrm_RelBoletoVendas7::TFrm_RelBoletoVendas7(QWidget* parent)
    : TListaFaturamento(parent), Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas7"));
    setWindowTitle(QStringLiteral("Orçamento por representante por período"));
    Qr_Boleto->setObjectName(QStringLiteral("Qr_Boleto"));
    RgTXT = NovasOpcoes("RgTXT", QStringLiteral("Imprimir TXT ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, 1);
    // Both layouts bind their detail band to *Qr_Boleto, so the query made in the initialiser list
    // has to exist by now.
    MontaQuickRep1();
    MontaQuickRep2();
}

TFrm_RelBoletoVendas7::~TFrm_RelBoletoVendas7()
{
    // The global is cleared only when it points to this window; destroying another instance leaves
    // it alone.
    if (Frm_RelBoletoVendas7 == this)
        Frm_RelBoletoVendas7 = nullptr;
}

void TFrm_RelBoletoVendas7::MontaConsulta(QString& sql, QVariantMap& parametros) const
{
    // The current store's quotes, as the caption names it, of every status; the CFOP names nothing here.
    QString condicoes = QStringLiteral(" where CABORCVENDAS.DTORCAMENTO between :DATA1 and :DATA2"
                                       " and CABORCVENDAS.CDLOJA = :CdLoja");
    // The period takes in both limits, so the same date in both boxes asks for that one date.
    parametros.insert(QStringLiteral("DATA1"), Dtp_Data1->date());
    parametros.insert(QStringLiteral("DATA2"), Dtp_Data2->date());
    parametros.insert(QStringLiteral("CdLoja"), LojaAtual());
    // Each entry ties an edit to its condition and to the parameter's name. The name after the
    // colon and the separate one must agree, as :USUARIO and "USUARIO" do, or the value never
    // reaches the query.
    AplicaCondicoesRel({{Edt_CdCom, " and CABORCVENDAS.CDCOM = :CDCOM", "CDCOM"},
                        {Edt_Usuario, " and CABORCVENDAS.USUARIOCADI = :USUARIO", "USUARIO"},
                        {Edt_clienteini, " and CABORCVENDAS.CDCLIE = :CDCLIE", "CDCLIE", true}},
                       condicoes, parametros);
    // The client's register only when a place or an activity is asked: a quote without a client
    // then drops out.
    const bool clientes = CondicoesLugarCliente(condicoes, parametros);
    // The join goes in only when a condition names CLIENTES. Selecting CABORCVENDAS.* keeps the
    // client's columns out of the result, so the handlers find a single CDCLIE with or without the
    // join.
    sql = QStringLiteral("select CABORCVENDAS.* from CABORCVENDAS")
          + (clientes ? QStringLiteral(" join CLIENTES on CLIENTES.CDCLIE = CABORCVENDAS.CDCLIE") : QString()) + condicoes
          + QStringLiteral(" order by CABORCVENDAS.DTORCAMENTO, CABORCVENDAS.NORCAMENTO");
}

void TFrm_RelBoletoVendas7::TFrame11TbListarClick()
{
    // Both start empty at each click, so no condition or value of an earlier listing is carried
    // over.
    QString sql;
    QVariantMap parametros;
    MontaConsulta(sql, parametros);
    // Index 0 is "Sim", the first option given in the constructor. With any other choice the text
    // layout is passed as null.
    ListaDocumentos(*Qr_Boleto, sql, parametros, QStringLiteral("Orçamentos por representante"), DescricaoPadrao(), QuickRep1,
                    RgTXT->ItemIndex() == 0 ? &QuickRep2 : nullptr);
}

QString TFrm_RelBoletoVendas7::ClienteDaLinha() const
{
    // The code comes from the row the query stands on, so this is valid only while a line is being
    // printed.
    return BuscaCampoNumerico(QStringLiteral("NOME"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"), DmQuiroval->DbQuiroval,
                              Qr_Boleto->fieldByName(QStringLiteral("CDCLIE")).asString());
}

QString TFrm_RelBoletoVendas7::RepresentanteDaLinha() const
{
    // The client's representative as the register holds it now, not the quote's own.
    const QString cdcom = BuscaCampoNumerico(QStringLiteral("CDCOM"), QStringLiteral("CDCLIE"), QStringLiteral("CLIENTES"),
                                             DmQuiroval->DbQuiroval, Qr_Boleto->fieldByName(QStringLiteral("CDCLIE")).asString());
    // Two lookups in a row: the client's code gives CDCOM, and CDCOM gives the name in COMIS. A
    // blank CDCOM gives an empty name without the second lookup.
    return cdcom.trimmed().isEmpty()
               ? QString()
               : BuscaCampo(QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), DmQuiroval->DbQuiroval, cdcom);
}

void TFrm_RelBoletoVendas7::LinhaOrcamento(report::Band& linha, const char* nome)
{
    linha.name = QString::fromLatin1(nome);
    linha.addField(QStringLiteral("DTORCAMENTO"), 0, 0, 96);
    linha.addField(QStringLiteral("NORCAMENTO"), 100, 0, 150).alignRight();
    // The two names are in no column of the query, so these labels start empty and the handler
    // below fills them before each line prints.
    report::Label* cliente = &linha.addLabel(QString(), 270, 0, 300);
    report::Label* representante = &linha.addLabel(QString(), 580, 0, 196);
    // The status ends at the right margin (980).
    linha.addField(QStringLiteral("TOTALG"), 780, 0, 106).format(QStringLiteral(",0.00")).alignRight();
    linha.addField(QStringLiteral("STATUS"), 890, 0, 90).alignRight();
    linha.beforePrint = [this, cliente, representante](report::Band&, bool&) {
        // The sum is taken as the line prints, so the totals in the footer cover just the quotes
        // already passed through this handler.
        somas_.Venda(Qr_Boleto->fieldByName(QStringLiteral("TOTALG")).asFloat());
        cliente->setText(ClienteDaLinha());
        representante->setText(RepresentanteDaLinha());
    };
}

void TFrm_RelBoletoVendas7::MontaQuickRep1()
{
    QuickRep1.documentTitle = QStringLiteral("Orçamentos por representante");
    report::Band& cab = CabecalhoLista(QuickRep1, 110);
    cab.addHLine(0, 74);
    // Each entry is the text, left edge, width and right alignment, and repeats the columns of
    // LinhaOrcamento. "Valor R$" starts at 780 and is 106 wide, so it ends at 886, the position
    // also given to TotaisLista; move the three together.
    for (auto [texto, x, largura, direita] :
         {std::tuple{"Data", 0, 100, false}, {"Nº Orçamento", 100, 150, true}, {"Cliente", 270, 300, false},
          {"Representante", 580, 196, false}, {"Valor R$", 780, 106, true}, {"Status", 890, 90, true}}) {
        report::Label& l = cab.addLabel(QString::fromUtf8(texto), x, 80, largura);
        l.bold().fontSize(14);
        if (direita)
            l.alignRight();
    }
    cab.addHLine(0, 106);

    LinhaOrcamento(QuickRep1.detail(*Qr_Boleto, 18), "bandavendas");

    report::Band& rodape = RodapeLista(QuickRep1, 30);
    rodape.addLabel(QStringLiteral("Total "), 0, 6).bold().named(QStringLiteral("LBlTotal"));
    TotaisLista(rodape, "Qtd Orç. :", "Média R$", nullptr, 886);
}

void TFrm_RelBoletoVendas7::MontaQuickRep2()
{
    QuickRep2.documentTitle = QStringLiteral("Orçamentos por representante");
    QuickRep2.paper = report::Paper::Letter;
    QuickRep2.orientation = report::Orientation::Landscape;
    // Without this a second run would add to the first: a single quote of 100.00 would total
    // 200.00.
    QuickRep2.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };
    report::Band& titulo = QuickRep2.title(20);
    titulo.name = QStringLiteral("QRBand2");
    for (auto [texto, x] : {std::pair{"Data", 0}, {"N. Orçamento", 100}, {"Cliente", 270}, {"Representante", 580},
                            {"Valor R$", 800}, {"Status", 890}})
        titulo.addLabel(QString::fromUtf8(texto), x, 2);

    // The same line builder serves the preview, so a change of column or sum there reaches the
    // text layout too.
    LinhaOrcamento(QuickRep2.detail(*Qr_Boleto, 16), "QRSubDetail1");
    report::Band& rodape = QuickRep2.main().footer(20);
    rodape.name = QStringLiteral("QRBand4");
    rodape.addLabel(QStringLiteral("Totais"), 0, 6);
    TotaisLista(rodape, "Qtd Orç. :", "Média R$", nullptr, 886);
}
