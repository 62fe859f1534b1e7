#pragma once
// The checker of an EFD ICMS/IPI file, from the public record layout kept beside it
// (efd-icms-ipi.json, in the program's resources): the line frame, the version of the period, the
// block order with the opening and closing records of each block, the hierarchy of parent and
// child records, the field count of every record for the declared version, the required fields
// (not empty), the fields of digits (no punctuation, their length), the enumerated fields, the
// analytic records of every regular note (C190, adding up to its total, its ICMS base and its
// ICMS) and the settlement of their ICMS (E110), the block-9 counts and the references to the
// participants (0150), units (0190) and items (0200), each declaration of a participant or an item
// named by some record, the direction of each analytic record's CFOP, and the arithmetic of E110
// with its E116 obligations: what the validator refuses among the records the system writes. It
// answers the list of what it found wrong, each naming its line and record (and the note's key for
// a note's figures), empty for a sound file. The generation refuses a file it finds wrong.
#include "db/Decimal.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

class VerificadorEfd {
public:
    // The layout kept in the program.
    VerificadorEfd() : VerificadorEfd(QStringLiteral(":/efd/efd-icms-ipi.json")) {}
    explicit VerificadorEfd(const QString& referencia)
    {
        QFile f(referencia);
        if (!f.open(QIODevice::ReadOnly)) {
            erroReferencia_ = QStringLiteral("referência não lida: ") + referencia;
            return;
        }
        const QJsonObject raiz = QJsonDocument::fromJson(f.readAll()).object();
        const QJsonObject registros = raiz.value(QStringLiteral("records")).toObject();
        for (auto it = registros.begin(); it != registros.end(); ++it) {
            const QJsonObject r = it.value().toObject();
            Registro d;
            d.bloco = r.value(QStringLiteral("block")).toString();
            d.nivel = r.value(QStringLiteral("level")).toInt();
            d.pai = r.value(QStringLiteral("parent")).toString();
            d.ocorrencia = r.value(QStringLiteral("occurrence")).toString();
            d.campos = r.value(QStringLiteral("field_count")).toInt();
            for (const QJsonValue& fv : r.value(QStringLiteral("fields")).toArray()) {
                const QJsonObject f = fv.toObject();
                if (f.value(QStringLiteral("required")).toBool())
                    d.obrigatorios.push_back({f.value(QStringLiteral("n")).toInt(), f.value(QStringLiteral("name")).toString()});
                if (f.contains(QStringLiteral("values"))) {
                    CampoEnumerado e{f.value(QStringLiteral("n")).toInt(), f.value(QStringLiteral("name")).toString(), {}};
                    for (const QJsonValue& v : f.value(QStringLiteral("values")).toArray())
                        e.valores << v.toString();
                    d.enumerados.push_back(e);
                }
                if (f.value(QStringLiteral("pattern")).toString() != QLatin1String("digits"))
                    continue;
                const QJsonObject len = f.value(QStringLiteral("len")).toObject();
                CampoDigitos c;
                c.n = f.value(QStringLiteral("n")).toInt();
                c.nome = f.value(QStringLiteral("name")).toString();
                c.minimo = len.contains(QStringLiteral("exact")) ? len.value(QStringLiteral("exact")).toInt()
                                                                  : len.value(QStringLiteral("min")).toInt(1);
                c.maximo = len.contains(QStringLiteral("exact")) ? c.minimo : len.value(QStringLiteral("max")).toInt(9999);
                d.digitos.push_back(c);
            }
            registros_.insert(it.key(), d);
        }
        for (const QJsonValue& v : raiz.value(QStringLiteral("file_structure")).toObject().value(QStringLiteral("block_order")).toArray())
            ordemBlocos_ << v.toString();
        for (const QJsonValue& v : raiz.value(QStringLiteral("layout_versions")).toObject().value(QStringLiteral("table")).toArray()) {
            const QJsonObject o = v.toObject();
            const QDate inicio = QDate::fromString(o.value(QStringLiteral("start")).toString(), QStringLiteral("ddMMyyyy"));
            const QString fim = o.value(QStringLiteral("end")).toString();
            versoes_.push_back({o.value(QStringLiteral("cod_ver")).toString(), inicio,
                                fim.isEmpty() ? QDate(9999, 12, 31) : QDate::fromString(fim, QStringLiteral("ddMMyyyy"))});
        }
        if (registros_.isEmpty() || ordemBlocos_.isEmpty() || versoes_.empty())
            erroReferencia_ = QStringLiteral("referência sem registros, ordem de blocos ou versões");
    }

    QStringList Verifica(const QStringList& linhas) const
    {
        QStringList erros;
        if (!erroReferencia_.isEmpty())
            return {erroReferencia_};
        if (linhas.isEmpty())
            return {QStringLiteral("arquivo vazio")};

        // ------------------------------------------------ the frame and the known records
        std::vector<QStringList> campos;
        for (int i = 0; i < linhas.size(); ++i) {
            const QString& l = linhas[i];
            if (!l.startsWith(QLatin1Char('|')) || !l.endsWith(QLatin1Char('|')) || l.size() < 6) {
                erros << QStringLiteral("linha %1 fora do formato: %2").arg(i + 1).arg(l);
                campos.push_back({});
                continue;
            }
            campos.push_back(l.mid(1, l.size() - 2).split(QLatin1Char('|')));
            if (!registros_.contains(campos.back().value(0)))
                erros << QStringLiteral("linha %1: registro %2 desconhecido").arg(i + 1).arg(campos.back().value(0));
        }
        auto reg = [&](int i) { return campos[size_t(i)].value(0); };
        auto campo = [&](int i, int n) { return campos[size_t(i)].value(n - 1); };

        // ------------------------------------------------ the version of the period
        if (reg(0) != QLatin1String("0000"))
            return erros << QStringLiteral("a primeira linha não é 0000");
        if (reg(linhas.size() - 1) != QLatin1String("9999"))
            erros << QStringLiteral("a última linha não é 9999");
        const QDate inicio = QDate::fromString(campo(0, 4), QStringLiteral("ddMMyyyy"));
        const QDate fim = QDate::fromString(campo(0, 5), QStringLiteral("ddMMyyyy"));
        const QString versao = campo(0, 2);
        QString esperada;
        for (const Versao& v : versoes_)
            if (inicio >= v.inicio && inicio <= v.fim)
                esperada = v.codigo;
        if (!inicio.isValid() || !fim.isValid() || fim < inicio)
            erros << QStringLiteral("0000: período inválido %1 a %2").arg(campo(0, 4), campo(0, 5));
        if (versao != esperada)
            erros << QStringLiteral("0000: COD_VER %1, o período pede %2").arg(versao, esperada);
        if (campo(0, 3) != QLatin1String("0") && campo(0, 3) != QLatin1String("1"))
            erros << QStringLiteral("0000: COD_FIN %1").arg(campo(0, 3));

        // ------------------------------------------------ field counts of the declared version
        for (int i = 0; i < linhas.size(); ++i) {
            if (campos[size_t(i)].isEmpty() || !registros_.contains(reg(i)))
                continue;
            const int esperado = CamposNaVersao(reg(i), versao.toInt());
            if (campos[size_t(i)].size() != esperado)
                erros << QStringLiteral("linha %1: %2 com %3 campos, a versão %4 pede %5")
                             .arg(i + 1).arg(reg(i)).arg(campos[size_t(i)].size()).arg(versao).arg(esperado);
        }

        // ------------------------------------------------ required fields: not empty, not blanks
        // A note's records name the note (its key, else its number) they belong to.
        QString notaAtual;
        for (int i = 0; i < linhas.size(); ++i) {
            if (campos[size_t(i)].isEmpty() || !registros_.contains(reg(i)))
                continue;
            if (reg(i) == QLatin1String("C100"))
                notaAtual = campo(i, 9).isEmpty() ? campo(i, 8) : campo(i, 9);
            else if (!reg(i).startsWith(QLatin1String("C1")))
                notaAtual.clear();
            const QString nota = notaAtual.isEmpty() ? QString() : QStringLiteral(" (nota %1)").arg(notaAtual);
            for (const CampoObrigatorio& c : registros_.value(reg(i)).obrigatorios)
                if (c.n <= campos[size_t(i)].size() && campo(i, c.n).trimmed().isEmpty())
                    erros << QStringLiteral("linha %1: %2 campo %3 (%4) obrigatório vazio").arg(i + 1).arg(reg(i)).arg(c.n).arg(c.nome) +
                                 nota;
        }

        // ------------------------------------------------ fields of digits: no punctuation, their length
        // (a CNPJ's first twelve places may hold capital letters, and so may the places of the
        // issuer's CNPJ in an access key: 7 to 20)
        static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
        static const QRegularExpression cnpj(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
        static const QRegularExpression chave(QStringLiteral("^[0-9]{6}[0-9A-Z]{14}[0-9]*$"));
        for (int i = 0; i < linhas.size(); ++i) {
            if (campos[size_t(i)].isEmpty() || !registros_.contains(reg(i)))
                continue;
            for (const CampoDigitos& c : registros_.value(reg(i)).digitos) {
                if (c.n > campos[size_t(i)].size())
                    continue;
                const QString v = campo(i, c.n);
                if (v.isEmpty())
                    continue;
                const bool forma = c.nome.startsWith(QLatin1String("CNPJ"))  ? cnpj.match(v).hasMatch()
                                   : c.nome.startsWith(QLatin1String("CHV_")) && c.maximo == 44 ? chave.match(v).hasMatch()
                                                                              : soDigitos.match(v).hasMatch();
                if (!forma || v.size() < c.minimo || v.size() > c.maximo)
                    erros << QStringLiteral("linha %1: %2 campo %3 (%4) \"%5\" não tem a forma de dígitos de %6 a %7")
                                 .arg(i + 1).arg(reg(i)).arg(c.n).arg(c.nome, v).arg(c.minimo).arg(c.maximo);
            }
        }

        // ------------------------------------------------ enumerated fields: one of their values
        for (int i = 0; i < linhas.size(); ++i) {
            if (campos[size_t(i)].isEmpty() || !registros_.contains(reg(i)))
                continue;
            for (const CampoEnumerado& c : registros_.value(reg(i)).enumerados)
                if (c.n <= campos[size_t(i)].size() && !campo(i, c.n).isEmpty() && !c.valores.contains(campo(i, c.n)))
                    erros << QStringLiteral("linha %1: %2 campo %3 (%4) \"%5\" fora de %6")
                                 .arg(i + 1).arg(reg(i)).arg(c.n).arg(c.nome, campo(i, c.n), c.valores.join(QLatin1Char('/')));
        }

        // ------------------------------------------------ a regular note's analytic records, and the settlement
        // Every C100 of a regular note (COD_SIT 00) has its C190 lines, and their VL_OPR add up to its
        // VL_DOC; E110 takes the entries' ICMS of those records as its credits and the exits' as its debits.
        qint64 creditos = 0, debitos = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            if (reg(i) == QLatin1String("C190")) {
                const QChar grupo = campo(i, 3).isEmpty() ? QChar() : campo(i, 3)[0];
                (grupo == u'1' || grupo == u'2' || grupo == u'3' ? creditos : debitos) += Centavos(campo(i, 7));
            }
            if (reg(i) != QLatin1String("C100") || campo(i, 6) != QLatin1String("00"))
                continue;
            int analiticos = 0;
            qint64 operacao = 0, base = 0, icms = 0;
            for (int j = i + 1; j < linhas.size() && registros_.value(reg(j)).nivel > 2; ++j)
                if (reg(j) == QLatin1String("C190")) {
                    ++analiticos;
                    operacao += Centavos(campo(j, 5));
                    base += Centavos(campo(j, 6));
                    icms += Centavos(campo(j, 7));
                }
            const QString nota = QStringLiteral(" (nota %1)").arg(campo(i, 9));
            if (analiticos == 0)
                erros << QStringLiteral("linha %1: C100 de uma nota regular sem C190").arg(i + 1) + nota;
            else if (operacao != Centavos(campo(i, 12)))
                erros << QStringLiteral("linha %1: os C190 somam %2 de VL_OPR, o C100 tem VL_DOC %3")
                             .arg(i + 1).arg(operacao).arg(campo(i, 12)) + nota;
            if (analiticos > 0 && (base != Centavos(campo(i, 21)) || icms != Centavos(campo(i, 22))))
                erros << QStringLiteral("linha %1: os C190 somam %2 de VL_BC_ICMS e %3 de VL_ICMS, o C100 tem %4 e %5")
                             .arg(i + 1).arg(base).arg(icms).arg(campo(i, 21), campo(i, 22)) + nota;
        }
        for (int i = 0; i < linhas.size(); ++i)
            if (reg(i) == QLatin1String("E110") &&
                (Centavos(campo(i, 6)) != creditos || Centavos(campo(i, 2)) != debitos))
                erros << QStringLiteral("linha %1: E110 com créditos %2 e débitos %3, os C190 dão %4 e %5")
                             .arg(i + 1).arg(campo(i, 6), campo(i, 2)).arg(creditos).arg(debitos);
        // A C190's CFOP is of the direction of its note: an entry's (IND_OPER 0) begins with 1, 2
        // or 3, an exit's (1) with 5, 6 or 7, so that E110 takes each as a credit or a debit.
        {
            QString operacao;
            for (int i = 0; i < linhas.size(); ++i) {
                if (reg(i) == QLatin1String("C100"))
                    operacao = campo(i, 2);
                else if (reg(i) == QLatin1String("C190")) {
                    const QChar grupo = campo(i, 3).isEmpty() ? QChar() : campo(i, 3)[0];
                    const bool entrada = grupo == u'1' || grupo == u'2' || grupo == u'3';
                    const bool saida = grupo == u'5' || grupo == u'6' || grupo == u'7';
                    if ((operacao == QLatin1String("0") && !entrada) || (operacao == QLatin1String("1") && !saida))
                        erros << QStringLiteral("linha %1: C190 de CFOP %2 sob um C100 de IND_OPER %3")
                                     .arg(i + 1).arg(campo(i, 3), operacao);
                }
            }
        }
        // The settlement adds up: the balance is the debits (and their adjustments and the reversed
        // credits) less the credits (theirs, the reversed debits and the earlier credit); what is
        // left, less the deductions, is to be paid, a shortfall carried over; the obligations of
        // E116 are what is to be paid and the special debits.
        for (int i = 0; i < linhas.size(); ++i) {
            if (reg(i) != QLatin1String("E110"))
                continue;
            const auto v = [&](int n) { return Centavos(campo(i, n)); };
            const qint64 saldo = v(2) + v(3) + v(4) + v(5) - (v(6) + v(7) + v(8) + v(9) + v(10));
            if (v(11) != std::max<qint64>(saldo, 0))
                erros << QStringLiteral("linha %1: E110 VL_SLD_APURADO %2, a apuração dá %3").arg(i + 1).arg(campo(i, 11)).arg(std::max<qint64>(saldo, 0));
            if (v(13) != v(11) - v(12))
                erros << QStringLiteral("linha %1: E110 VL_ICMS_RECOLHER %2, o saldo menos as deduções dá %3").arg(i + 1).arg(campo(i, 13)).arg(v(11) - v(12));
            if (v(14) != std::max<qint64>(-saldo, 0))
                erros << QStringLiteral("linha %1: E110 VL_SLD_CREDOR_TRANSPORTAR %2, a apuração dá %3").arg(i + 1).arg(campo(i, 14)).arg(std::max<qint64>(-saldo, 0));
            qint64 obrigacoes = 0;
            for (int j = i + 1; j < linhas.size() && registros_.value(reg(j)).nivel > 3; ++j)
                if (reg(j) == QLatin1String("E116"))
                    obrigacoes += Centavos(campo(j, 3));
            if (obrigacoes != v(13) + v(15))
                erros << QStringLiteral("linha %1: os E116 somam %2, o E110 tem a recolher %3 e débitos especiais %4")
                             .arg(i + 1).arg(obrigacoes).arg(campo(i, 13), campo(i, 15));
        }

        // ------------------------------------------------ blocks: order, presence, opening, closing
        QStringList blocos;
        QMap<QString, QList<int>> linhasDoBloco;
        for (int i = 0; i < linhas.size(); ++i) {
            const QString b = registros_.value(reg(i)).bloco;
            if (blocos.isEmpty() || blocos.last() != b) {
                if (blocos.contains(b))
                    erros << QStringLiteral("linha %1: o bloco %2 volta depois de outro").arg(i + 1).arg(b);
                else if (!blocos.isEmpty() && ordemBlocos_.indexOf(b) < ordemBlocos_.indexOf(blocos.last()))
                    erros << QStringLiteral("linha %1: o bloco %2 vem depois do bloco %3").arg(i + 1).arg(b, blocos.last());
                blocos << b;
            }
            linhasDoBloco[b] << i;
        }
        QStringList obrigatorios{QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"),
                                 QStringLiteral("H"), QStringLiteral("1"), QStringLiteral("9")};
        if (versao.toInt() >= 4)
            obrigatorios << QStringLiteral("G");
        if (versao.toInt() >= 10)
            obrigatorios << QStringLiteral("K");
        if (versao.toInt() >= 13)
            obrigatorios << QStringLiteral("B");
        for (const QString& b : obrigatorios)
            if (!linhasDoBloco.contains(b))
                erros << QStringLiteral("falta o bloco %1").arg(b);
        for (auto it = linhasDoBloco.cbegin(); it != linhasDoBloco.cend(); ++it) {
            const QString& b = it.key();
            QList<int> l = it.value();
            const QString abertura = b + QStringLiteral("001"), fechamento = b + QStringLiteral("990");
            // 0000 opens the file inside block 0 and 9999 closes it inside block 9.
            QList<int> corpo = l;
            if (b == QLatin1String("0") && !corpo.isEmpty() && reg(corpo.first()) == QLatin1String("0000"))
                corpo.removeFirst();
            if (b == QLatin1String("9") && !corpo.isEmpty() && reg(corpo.last()) == QLatin1String("9999"))
                corpo.removeLast();
            if (corpo.isEmpty() || reg(corpo.first()) != abertura || reg(corpo.last()) != fechamento) {
                erros << QStringLiteral("o bloco %1 não começa com %2 e termina com %3").arg(b, abertura, fechamento);
                continue;
            }
            const bool comDados = corpo.size() > 2;
            const QString indicador = campo(corpo.first(), 2);
            if (indicador != (comDados ? QLatin1String("0") : QLatin1String("1")))
                erros << QStringLiteral("%1 com indicador %2 num bloco %3").arg(abertura, indicador,
                                                                                  comDados ? QStringLiteral("com dados")
                                                                                           : QStringLiteral("sem dados"));
            const int contadas = b == QLatin1String("9") ? l.size() : (b == QLatin1String("0") ? l.size() : corpo.size());
            if (campo(corpo.last(), 2) != QString::number(contadas))
                erros << QStringLiteral("%1 conta %2 linhas, o bloco tem %3").arg(fechamento, campo(corpo.last(), 2)).arg(contadas);
        }

        // ------------------------------------------------ hierarchy and single occurrences
        QHash<int, QString> ultimoNoNivel;
        QHash<QString, int> unicos;
        for (int i = 0; i < linhas.size(); ++i) {
            const Registro r = registros_.value(reg(i));
            if (campos[size_t(i)].isEmpty())
                continue;
            if (r.nivel > 0 && ultimoNoNivel.value(r.nivel - 1) != r.pai)
                erros << QStringLiteral("linha %1: %2 fora do seu pai %3 (sob %4)")
                             .arg(i + 1).arg(reg(i), r.pai, ultimoNoNivel.value(r.nivel - 1));
            ultimoNoNivel.insert(r.nivel, reg(i));
            for (auto it = ultimoNoNivel.begin(); it != ultimoNoNivel.end();)
                it = it.key() > r.nivel ? ultimoNoNivel.erase(it) : std::next(it);
            if (r.ocorrencia == QLatin1String("1") && ++unicos[reg(i)] > 1)
                erros << QStringLiteral("linha %1: %2 aparece mais de uma vez").arg(i + 1).arg(reg(i));
        }

        // ------------------------------------------------ block 9
        QMap<QString, int> porRegistro;
        for (int i = 0; i < linhas.size(); ++i)
            ++porRegistro[reg(i)];
        QMap<QString, int> declarados;
        for (int i = 0; i < linhas.size(); ++i)
            if (reg(i) == QLatin1String("9900")) {
                if (declarados.contains(campo(i, 2)))
                    erros << QStringLiteral("9900 repete %1").arg(campo(i, 2));
                declarados.insert(campo(i, 2), campo(i, 3).toInt());
            }
        if (declarados != porRegistro)
            erros << QStringLiteral("9900 declara %1, o arquivo tem %2").arg(Texto(declarados), Texto(porRegistro));
        for (int i = 0; i < linhas.size(); ++i)
            if (reg(i) == QLatin1String("9999") && campo(i, 2) != QString::number(linhas.size()))
                erros << QStringLiteral("9999 conta %1 linhas, o arquivo tem %2").arg(campo(i, 2)).arg(linhas.size());

        // ------------------------------------------------ references
        QSet<QString> participantes, unidades, itens;
        for (int i = 0; i < linhas.size(); ++i) {
            if (reg(i) == QLatin1String("0150"))
                participantes.insert(campo(i, 2));
            else if (reg(i) == QLatin1String("0190"))
                unidades.insert(campo(i, 2));
            else if (reg(i) == QLatin1String("0200"))
                itens.insert(campo(i, 2));
        }
        const struct {
            const char* registro;
            int campo;
            const QSet<QString>* declarados;
            const char* onde;
        } referencias[] = {{"C100", 4, &participantes, "0150"}, {"1600", 2, &participantes, "0150"},
                           {"C170", 3, &itens, "0200"},         {"C170", 6, &unidades, "0190"},
                           {"0200", 6, &unidades, "0190"}};
        QSet<QString> citados;
        for (int i = 0; i < linhas.size(); ++i)
            for (const auto& r : referencias)
                if (reg(i) == QLatin1String(r.registro) && !campo(i, r.campo).isEmpty()) {
                    citados.insert(QLatin1String(r.onde) + QLatin1Char('|') + campo(i, r.campo));
                    if (!r.declarados->contains(campo(i, r.campo)))
                        erros << QStringLiteral("linha %1: %2 cita %3, que não está em %4")
                                     .arg(i + 1).arg(reg(i), campo(i, r.campo), QLatin1String(r.onde));
                }
        // Block 0 declares the participants and the items the file's records name, and no other.
        for (int i = 0; i < linhas.size(); ++i)
            if ((reg(i) == QLatin1String("0150") || reg(i) == QLatin1String("0200")) &&
                !citados.contains(reg(i) + QLatin1Char('|') + campo(i, 2)))
                erros << QStringLiteral("linha %1: %2 declara %3, que nenhum registro do arquivo cita")
                             .arg(i + 1).arg(reg(i), campo(i, 2));
        return erros;
    }

    // The fields (REG included) of a record in a version: the reference holds the current count;
    // the records the system writes that gained fields since gave them up in earlier versions.
    int CamposNaVersao(const QString& registro, int versao) const
    {
        const int atual = registros_.value(registro).campos;
        if (registro == QLatin1String("0200"))
            return versao < 11 ? atual - 1 : atual;            // CEST from 011
        if (registro == QLatin1String("C170"))
            return versao < 14 ? atual - 1 : atual;            // VL_ABAT_NT from 014
        if (registro == QLatin1String("E116"))
            return versao < 3 ? atual - 1 : atual;             // MES_REF from 003
        if (registro == QLatin1String("1010"))
            return versao < 13 ? atual - 4 : versao < 14 ? atual - 1 : atual;   // GIAF from 013, restitution from 014
        return atual;
    }

private:
    struct CampoDigitos {
        int n = 0;
        QString nome;
        int minimo = 1, maximo = 9999;
    };
    struct CampoObrigatorio {
        int n = 0;
        QString nome;
    };
    struct CampoEnumerado {
        int n = 0;
        QString nome;
        QStringList valores;
    };
    // An amount of the file ("1234,56") in cents; what is no amount counts as 0.
    static qint64 Centavos(const QString& texto)
    {
        const std::optional<Decimal> d = Decimal::parse(texto);
        const std::optional<Decimal> c = d ? d->rescaled(2) : std::nullopt;
        return c ? c->units() : 0;
    }
    struct Registro {
        std::vector<CampoDigitos> digitos;
        std::vector<CampoObrigatorio> obrigatorios;
        std::vector<CampoEnumerado> enumerados;
        QString bloco;
        int nivel = 0;
        QString pai;
        QString ocorrencia;
        int campos = 0;
    };
    struct Versao {
        QString codigo;
        QDate inicio, fim;
    };
    static QString Texto(const QMap<QString, int>& m)
    {
        QStringList l;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            l << it.key() + QLatin1Char('=') + QString::number(it.value());
        return l.join(QLatin1Char(' '));
    }

    QHash<QString, Registro> registros_;
    QStringList ordemBlocos_;
    std::vector<Versao> versoes_;
    QString erroReferencia_;
};
