/*
 * Lists the sale returns of a period, each with the representative of the sale it came from. A
 * return names its sale only by the text in NF, so that text is read twice by the same rule: in
 * SQL when filtering by representative, and in VendaDaDevolucao when a line prints. A listing
 * builds the SQL and its parameters from the filters and passes them to ListaDocumentos with the
 * layout made in the constructor.
 */
#include "reports/Unt_RelBoletoDev.h"

#include "core/DTMQUIROVAL.h"
#include "core/GrupoRadio.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>

#include <algorithm>

TFrm_RelBoletoDev* Frm_RelBoletoDev = nullptr;

// Reads the sale number from an NF text: " 012 " gives 12, while "12A" and a blank text give none.
// The empty test is needed because all_of is true for an empty range. Eighteen digits are the
// limit, as the largest such number fits in a qint64 and a longer one might not.
std::optional<qint64> VendaDaDevolucao(const QString& nf)
{
    const QString v = nf.trimmed();
    if (v.isEmpty() || v.size() > 18 || !std::all_of(v.cbegin(), v.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return v.toLongLong();
}

// The case has no else, so other texts give null; a comparison with null is not true and exists
// finds no row. The fragment starts with " and", so it must follow a where clause.
QString CondicaoVendaDoRepresentante()
{
    // Compared as a number, as VendaDaDevolucao reads it ("012" names sale 12); an NF holding
    // anything but digits names no sale instead of stopping the query with a conversion error.
    return QStringLiteral(" and exists (select 1 from CABVENDAS where CABVENDAS.CDLOJA = CABDEVVENDAS.CDLOJA"
                          " and CABVENDAS.NBOLETO = case when trim(CABDEVVENDAS.NF) similar to '[0-9]{1,18}'"
                          " then cast(trim(CABDEVVENDAS.NF) as bigint) end"
                          " and CABVENDAS.CDCOM = :CDCOM)");
}

TFrm_RelBoletoDev::TFrm_RelBoletoDev(QWidget* parent)
    : TListaFaturamento(parent), Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelBoletoDev"));
    setWindowTitle(QStringLiteral("Devoluções de venda por representante por período"));
    Qr_Boleto->setObjectName(QStringLiteral("Qr_Boleto"));
    OpcoesNfe(RgNfe, RgBoleto);
    MontaQuickRep1();
}

TFrm_RelBoletoDev::~TFrm_RelBoletoDev()
{
    if (Frm_RelBoletoDev == this)
        Frm_RelBoletoDev = nullptr;
}

void TFrm_RelBoletoDev::MontaConsulta(QString& sql, QVariantMap& parametros) const
{
    // Both dates are included, and a start date after the end date selects nothing.
    QString condicoes = QStringLiteral(" where CABDEVVENDAS.CDLOJA = :CDLOJA and CABDEVVENDAS.DTDEVOL between :DATA1 and :DATA2");
    parametros.insert(QStringLiteral("CDLOJA"), LojaAtual());
    parametros.insert(QStringLiteral("DATA1"), Dtp_Data1->date());
    parametros.insert(QStringLiteral("DATA2"), Dtp_Data2->date());
    const QString cdcom = Edt_CdCom->text().trimmed();
    // The condition and its CDCOM parameter are added together, so the SQL never names a parameter
    // without a value.
    if (!cdcom.isEmpty()) {
        condicoes += CondicaoVendaDoRepresentante();
        parametros.insert(QStringLiteral("CDCOM"), cdcom);
    }
    AplicaCondicoesRel({{Edt_Usuario, " and CABDEVVENDAS.USUARIOCAD = :USUARIO", "USUARIO"},
                        {Edt_clienteini, " and CABDEVVENDAS.CDCLIE = :CDCLIE", "CDCLIE", true}},
                       condicoes, parametros);
    CondicoesLugarCliente(condicoes, parametros);
    // Index 0 keeps only returns whose CFOP is filled in, neither null nor empty.
    if (RgNfe->ItemIndex() == 0)
        condicoes += QStringLiteral(" and CABDEVVENDAS.CFOP is not null and CABDEVVENDAS.CFOP <> ''");
    // The inner join leaves out a return whose CDCLIE has no row in CLIENTES.
    sql = QStringLiteral("select CABDEVVENDAS.*, CLIENTES.NOME as CLIENTE, CLIENTES.BAIRES, CLIENTES.CIDRES, CLIENTES.ESTRES,"
                         " CLIENTES.CDRAT from CABDEVVENDAS join CLIENTES on CLIENTES.CDCLIE = CABDEVVENDAS.CDCLIE")
          + condicoes + QStringLiteral(" order by CABDEVVENDAS.DTDEVOL, CABDEVVENDAS.NBOLETO");
}

QString TFrm_RelBoletoDev::Descricao() const
{
    return DescricaoDocumentos("Representante = ", false);
}

void TFrm_RelBoletoDev::TFrame11TbListarClick()
{
    QString sql;
    QVariantMap parametros;
    MontaConsulta(sql, parametros);
    ListaDocumentos(*Qr_Boleto, sql, parametros, QStringLiteral("Devolução por representante"), Descricao(), QuickRep1);
}

void TFrm_RelBoletoDev::MontaQuickRep1()
{
    QuickRep1.documentTitle = QStringLiteral("Devolução por representante");
    // The representative has no field name, as its text comes from the lambda and not from the
    // query.
    LayoutDocumentos(QuickRep1, *Qr_Boleto,
                     {{"Data", "DTDEVOL", 0, 86},
                      {"Nº Dev", "NBOLETO", 90, 76},
                      {"N.F", "NF", 170, 76},
                      {"NF-e", "NFE", 250, 76},
                      {"CFOP", "CFOP", 330, 86},
                      {"Cliente", "CLIENTE", 420, 226},
                      {"Representante", nullptr, 650, 226},
                      {"Valor da", "TOTBOLETO", 870, 110, "Devolução"}},
                     [this] { return RepresentanteDaLinha(); }, "Número de devoluções :", "Média de devoluções R$");
}

// Runs one query for each line it is called for. The result is empty when the NF names no sale,
// when the sale is not found in that store, or when its CDCOM has no row in COMIS.
QString TFrm_RelBoletoDev::RepresentanteDaLinha() const
{
    // The returned sale's representative, of the return's store; an NF naming no sale, none.
    const std::optional<qint64> venda = VendaDaDevolucao(Qr_Boleto->fieldByName(QStringLiteral("NF")).asString());
    if (!venda)
        return QString();
    return BuscaLinha(DmQuiroval->DbQuiroval,
                      QStringLiteral("select COMIS.NOMECOMIS from CABVENDAS join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM"
                                     " where CABVENDAS.CDLOJA = :CDLOJA and CABVENDAS.NBOLETO = :NBOLETO"),
                      {{QStringLiteral("CDLOJA"), Qr_Boleto->fieldByName(QStringLiteral("CDLOJA")).asString()},
                       {QStringLiteral("NBOLETO"), *venda}})
        .value(QStringLiteral("NOMECOMIS"))
        .toString();
}
