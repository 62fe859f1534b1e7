// The mail link of several recipients: one encoded URL in which no character of an address can add
// a header or another recipient, and which hands the mail program the addresses as typed.
#include "platform/Links.h"

#include <QUrlQuery>

#include <gtest/gtest.h>
#include "tests/support/Impressao.h"

namespace {

TEST(LinksTest, OneMailtoCarriesEveryRecipientEncoded)
{
    const struct {
        QStringList enderecos;
        const char* link;        // as handed to the desktop; null: invalid
        QString destinatarios;   // what the mail program reads back
    } casos[] = {
        {{"ana@exemplo.com.br"}, "mailto:ana@exemplo.com.br", "ana@exemplo.com.br"},
        {{" ana+loja@exemplo.com.br ", "beto@x.com"}, "mailto:ana+loja@exemplo.com.br;beto@x.com",
         "ana+loja@exemplo.com.br;beto@x.com"},
        // '&', '=' and '?' would start headers of their own; accents travel as UTF-8.
        {{"a&b@x.com", "c=d@x.com", "e?subject=oi@x.com"}, "mailto:a%26b@x.com;c%3Dd@x.com;e%3Fsubject%3Doi@x.com",
         "a&b@x.com;c=d@x.com;e?subject=oi@x.com"},
        {{QString::fromUtf8("joão@exemplo.com.br"), "x y@z.com"}, "mailto:jo%C3%A3o@exemplo.com.br;x%20y@z.com",
         QString::fromUtf8("joão@exemplo.com.br;x y@z.com")},
        // A ';' inside one address cannot make a second recipient; '%' is not read as an escape.
        {{"a;b@x.com", "100%@x.com"}, "mailto:a%3Bb@x.com;100%25@x.com", ""},
        {{"", "  "}, nullptr, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enderecos.join('|').toStdString());
        const QUrl link = LinkEmails(c.enderecos);
        if (!c.link) {
            EXPECT_FALSE(link.isValid());
            continue;
        }
        ASSERT_TRUE(link.isValid());
        EXPECT_EQ(link.toEncoded(), QByteArray(c.link));
        EXPECT_EQ(link.scheme(), "mailto");
        EXPECT_FALSE(link.hasQuery());
        EXPECT_FALSE(link.hasFragment());
        if (!c.destinatarios.isEmpty())
            EXPECT_EQ(link.path(QUrl::FullyDecoded), c.destinatarios);
    }
}

} // namespace
