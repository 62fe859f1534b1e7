#pragma once
// A supplier's NF-e file of the tests' own making, as the purchase entry imports it: a bare note
// (NFe/infNFe) or a processed one (nfeProc, with the authorisation's key), its items and totals.
#include "core/Documentos.h"
#include "tests/support/ChaveNfeTeste.h"

#include <QByteArray>
#include <QString>

// A note of the tests' own making.
struct NotaXml {
    bool processada = false;
    QString emissao = QStringLiteral("<dhEmi>2014-03-05T10:20:30-03:00</dhEmi>");
    QString numero = QStringLiteral("4321");
    // infNFe's Id, and the key of the authorisation of a processed note.
    QString id = QStringLiteral("NFe3514");
    QString chave = QStringLiteral("35140311222333000181550010000043211000043210");
    QString emitente = QStringLiteral("<emit><CNPJ>11222333000181</CNPJ><xNome>ACME INDUSTRIA LTDA</xNome></emit>");
    QString destino = QStringLiteral("33000167000101");
    QString transporte;
    QString itens;
    QString cobranca;
    QString total = QStringLiteral("<vBC>100.00</vBC><vICMS>18.00</vICMS><vBCST>0</vBCST><vST>0</vST><vProd>1234.50</vProd>"
                                   "<vFrete>50.00</vFrete><vSeg>1.50</vSeg><vDesc>2.25</vDesc><vIPI>1.02</vIPI>"
                                   "<vPIS>3.10</vPIS><vCOFINS>4.20</vCOFINS>");

    QByteArray xml() const
    {
        const QString inf = QStringLiteral("<infNFe versao=\"4.00\" Id=\"") + id
                            + QStringLiteral("\"><ide><mod>55</mod><serie>1</serie><nNF>")
                            + numero + QStringLiteral("</nNF>") + emissao + QStringLiteral("</ide>") + emitente
                            + QStringLiteral("<dest><CNPJ>") + destino + QStringLiteral("</CNPJ></dest>") + itens
                            + QStringLiteral("<total><ICMSTot>") + total + QStringLiteral("</ICMSTot></total>") + transporte
                            + cobranca + QStringLiteral("</infNFe>");
        const QString nfe = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">") + inf + QStringLiteral("</NFe>");
        if (!processada)
            return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + nfe).toUtf8();
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc versao=\"4.00\">") + nfe
                + QStringLiteral("<protNFe><infProt><chNFe>") + chave + QStringLiteral("</chNFe></infProt></protNFe></nfeProc>"))
            .toUtf8();
    }
};

// The key of a note (state 35) of the issuer's document in fourteen places and the number given, of
// year and month `aamm`, the series and the model given, with its check digit.
inline QString ChaveNotaXml(const char* emitente, int numero, const char* aamm = "1403", int serie = 1, const char* modelo = "55")
{
    return ChaveNfeTeste(QStringLiteral("35"), QLatin1String(aamm), QLatin1String(emitente), serie, numero, QLatin1String(modelo));
}

// An item of a note; `valor`, the item's product value (vProd), written when given.
inline QString ItemXml(const char* codigo, const char* descricao, const char* quantidade, const char* preco,
                       const char* icms = "<ICMS00><orig>0</orig><pICMS>18.00</pICMS></ICMS00>",
                       const char* ipi = "<IPITrib><pIPI>5.00</pIPI><vIPI>1.02</vIPI></IPITrib>", const char* valor = "",
                       const char* cfop = "5102")
{
    const QString produto = *valor ? QStringLiteral("<vProd>%1</vProd>").arg(QLatin1String(valor)) : QString();
    return QStringLiteral("<det nItem=\"1\"><prod><cProd>%1</cProd><cEAN>7891234567895</cEAN><xProd>%2</xProd>"
                          "<NCM>73181500</NCM><CFOP>%7</CFOP><qCom>%3</qCom><vUnCom>%4</vUnCom>%8</prod>"
                          "<imposto><ICMS>%5</ICMS><IPI>%6</IPI></imposto></det>")
        .arg(QLatin1String(codigo), QString::fromUtf8(descricao), QLatin1String(quantidade), QLatin1String(preco),
             QLatin1String(icms), QLatin1String(ipi), QLatin1String(cfop), produto);
}

// The issuing program's event of a note's cancellation (procEventoNFe, 110111), registered by the
// authority (`situacao` 135) or not.
inline QByteArray CancelamentoNotaXml(const QString& chave, const char* situacao = "135")
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<procEventoNFe versao=\"1.00\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento versao=\"1.00\"><infEvento><chNFe>%1</chNFe>"
                          "<tpEvento>110111</tpEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
                          "<cStat>%2</cStat><xMotivo>Evento registrado</xMotivo><chNFe>%1</chNFe></infEvento></retEvento>"
                          "</procEventoNFe>")
        .arg(chave, QLatin1String(situacao))
        .toUtf8();
}
