// The application object's work that needs the toolkit: resources, the icon
// and the error box.
#include "Backend.h"
#include "Window.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>

#include <map>

namespace backend {

std::optional<std::string_view> FindEmbeddedResource(const std::string& name)
{
    const QResource resource(":/" + QString::fromStdString(name));
    if (!resource.isValid())
        return std::nullopt;
    // An uncompressed resource needs no copy: the view points straight at the resource's own
    // bytes.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return std::string_view(reinterpret_cast<const char*>(resource.data()),
                                static_cast<std::size_t>(resource.size()));
    // Unpacked once and kept, so that the view stays valid.
    static std::map<std::string, QByteArray> unpacked;
    // An entry already there keeps its first bytes, and a map never moves its nodes, so views
    // handed out earlier hold through later calls.
    const QByteArray& data = unpacked.try_emplace(name, resource.uncompressedData()).first->second;
    return std::string_view(data.constData(), static_cast<std::size_t>(data.size()));
}

void SetApplicationIcon(std::string_view picture)
{
    const QImage image =
        QImage::fromData(QByteArrayView(picture.data(), static_cast<qsizetype>(picture.size())));
    // Bytes that don't decode as a picture give a null image, and the icon then stays as it was.
    if (!image.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

void ShowErrorBox(TForm* owner, const AnsiString& text)
{
    QWidget* parent = owner != nullptr ? owner->Handle().widget : nullptr;
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString::fromUtf8(text.c_str()), QMessageBox::Ok, parent);
    // Blocks in its own event loop until the user dismisses the box, so other events are handled
    // meanwhile.
    box.exec();
}

} // namespace backend
