// The application's icon, read by Initialize from the resource MAINICON.
#include <Forms.h>
#include <Resources.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Initialize, TakesTheApplicationIconFromMAINICON)
{
    // Clears any icon set earlier, so that the one found below can only come from Initialize.
    QApplication::setWindowIcon(QIcon());
    Application->Initialize();
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
    // A PNG, as the toolkit reads it.
    EXPECT_TRUE(ResourceData("MAINICON")->starts_with("\x89PNG\r\n\x1a\n"));
    const QImage picture = icon.pixmap(64, 64).toImage();
    // An opaque centre and a transparent corner show that the picture's alpha channel survived the
    // reading.
    EXPECT_EQ(qAlpha(picture.pixel(32, 32)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
}

TEST(Initialize, AMalformedIconIsLeftOut)
{
    const std::string_view embedded = *ResourceData("MAINICON");
    // Eight bytes are exactly the PNG signature, so the data starts like a picture but has no
    // content. The three cases are 0, 8 and 13 bytes long.
    const std::string signature_only = std::string(embedded.substr(0, 8));
    const std::string no_picture = "not a picture";
    for (const std::string& broken : {std::string(), signature_only, no_picture}) {
        RegisterResource("MAINICON", broken);
        QApplication::setWindowIcon(QIcon());
        Application->Initialize();
        EXPECT_TRUE(QApplication::windowIcon().isNull()) << broken.size() << " bytes";
    }
    // Puts the embedded icon back, since the registration outlasts this test and others in the
    // same process read it.
    RegisterResource("MAINICON", embedded);
}

} // namespace
