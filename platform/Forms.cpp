#include "Forms.h"

#include "Resources.h"
#include "StdCtrls.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QUiLoader>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <string>

namespace {

// The window of a form; tells the application when the user closes it.
class FormWindow final : public QWidget
{
public:
    std::function<void()> closed;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (event->isAccepted() && closed)
            closed();
    }
};

AnsiString Text(const std::string& text)
{
    return AnsiString(text.c_str());
}

std::string ResourceName(const char* class_name)
{
    std::string name = class_name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

// The control classes that a form definition may name.
const std::map<QString, TControl* (*)(TComponent*)> control_classes{
    {"TMemo", [](TComponent* owner) -> TControl* { return new TMemo(owner); }},
    {"TButton", [](TComponent* owner) -> TControl* { return new TButton(owner); }},
};

// Builds the widgets of a form definition: the top-level widget is the form's
// own window, every other one a control of the class that the definition names.
class DefinitionLoader final : public QUiLoader
{
public:
    DefinitionLoader(TForm& form, const char* class_name)
        : form_(form), class_name_(QString::fromUtf8(class_name))
    {
    }

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // Called from inside the toolkit: nothing may be thrown from here.
        try {
            if (parent == nullptr) {
                if (className != class_name_)
                    return Fail("it describes a " + className + ", not a " + class_name_);
                form_.Handle()->setObjectName(name);
                return form_.Handle();
            }
            const auto found = control_classes.find(className);
            if (found == control_classes.end())
                return Fail("control " + name + " is of the unknown class " + className);
            TControl* control = found->second(&form_);
            control->Name = AnsiString(name.toUtf8().constData());
            control->Handle()->setObjectName(name);
            control->Handle()->setParent(parent);
            created_.push_back(control);
            return control->Handle();
        } catch (const std::exception& error) {
            return Fail(QString::fromUtf8(error.what()));
        }
    }

    const std::vector<TControl*>& Created() const { return created_; }
    const QString& Error() const { return error_; }

private:
    QWidget* Fail(const QString& error)
    {
        if (error_.isEmpty())
            error_ = error;
        return nullptr;
    }

    TForm& form_;
    QString class_name_;
    std::vector<TControl*> created_;
    QString error_;
};

// A loader constructed with library paths set scans the designer plugin
// folders and loads their plugins; a definition of plain controls needs none.
std::unique_ptr<DefinitionLoader> NewLoader(TForm& form, const char* class_name)
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto loader = std::make_unique<DefinitionLoader>(form, class_name);
    QCoreApplication::setLibraryPaths(paths);
    return loader;
}

// Where the definition puts the form on the screen: the x and y of the
// top-level widget's geometry, which the toolkit's loader takes only as a size.
QPoint FormPosition(const QByteArray& definition)
{
    QXmlStreamReader xml(definition);
    int widgets = 0;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"widget" && ++widgets > 1)
            break; // the first control: the form's own properties are behind us
        if (widgets == 1 && xml.name() == u"property" &&
            xml.attributes().value("name") == u"geometry") {
            QPoint position;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"x")
                    position.setX(xml.readElementText().toInt());
                else if (xml.name() == u"y")
                    position.setY(xml.readElementText().toInt());
                else if (xml.name() != u"rect")
                    xml.skipCurrentElement();
            }
            return position;
        }
    }
    return {};
}

// The form's properties that the toolkit's widgets have no name for.
void ApplyFormProperties(QWidget& window, const QByteArray& definition)
{
    const QVariant height = window.property("Font.Height");
    if (height.isValid()) {
        // A height in pixels at the definition's resolution; a negative one
        // counts the character height alone, which is what a pixel size is.
        const int pixels_per_inch = window.property("PixelsPerInch").toInt();
        const int resolution = pixels_per_inch > 0 ? pixels_per_inch : 96;
        QFont font = window.font();
        font.setPixelSize(std::max(1, std::abs(height.toInt()) * 96 / resolution));
        window.setFont(font);
    }
    if (window.property("Color").toString() == "clBtnFace") {
        window.setBackgroundRole(QPalette::Button);
        window.setAutoFillBackground(true);
    }
    window.move(FormPosition(definition));
}

const PublishedMembers::Field* FindField(const PublishedMembers& members, const AnsiString& name)
{
    const auto found = std::find_if(members.fields.begin(), members.fields.end(),
                                    [&](const auto& field) { return name == field.name; });
    return found != members.fields.end() ? &*found : nullptr;
}

const PublishedMembers::Handler* FindHandler(const PublishedMembers& members,
                                             const AnsiString& name)
{
    const auto found = std::find_if(members.handlers.begin(), members.handlers.end(),
                                    [&](const auto& handler) { return name == handler.name; });
    return found != members.handlers.end() ? &*found : nullptr;
}

// The icon resource: width and height as 32-bit little-endian numbers, then
// the rows of premultiplied ARGB32 pixels. A null image if it is malformed.
QImage IconBitmap(std::string_view data)
{
    constexpr std::size_t header = 8;
    if (data.size() < header)
        return {};
    const auto width = qFromLittleEndian<quint32>(data.data());
    const auto height = qFromLittleEndian<quint32>(data.data() + 4);
    if (width == 0 || height == 0 || width > 1024 || height > 1024 ||
        data.size() != header + std::size_t{width} * height * 4)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height),
                 QImage::Format_ARGB32_Premultiplied);
    const char* pixels = data.data() + header;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x, pixels += 4)
            row[x] = qFromLittleEndian<quint32>(pixels);
    }
    return image;
}

// A screen reader names a control by its caption; one without a caption
// (a memo) is named by its name in the definition.
void NameForScreenReaders(TControl& control)
{
    QWidget* widget = control.Handle();
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible != nullptr && accessible->text(QAccessible::Name).isEmpty())
        widget->setAccessibleName(QString::fromUtf8(control.Name.c_str()));
}

TApplication application;

} // namespace

TApplication* Application = &application;

TForm::TForm(TComponent* AOwner) : TControl(AOwner, new FormWindow) {}

void TForm::Show()
{
    Handle()->show();
}

void TForm::Close()
{
    Handle()->close();
}

TApplication::TApplication() : TComponent(nullptr) {}

void TApplication::Initialize()
{
    if (const auto icon = FindResource("MAINICON"))
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(IconBitmap(*icon))));
}

void TApplication::LoadForm(TForm& form, const PublishedMembers& members)
{
    const std::string resource = ResourceName(members.class_name);
    const AnsiString where = Text("Form definition " + resource + ": ");
    const auto definition = FindResource(resource);
    if (!definition)
        throw Exception(where + "not found");

    QByteArray bytes =
        QByteArray::fromRawData(definition->data(), static_cast<qsizetype>(definition->size()));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const auto loader = NewLoader(form, members.class_name);
    QWidget* window = loader->load(&device);
    if (!loader->Error().isEmpty())
        throw Exception(where + loader->Error().toUtf8().constData());
    if (window != form.Handle())
        throw Exception(where + "cannot be read: " + loader->errorString().toUtf8().constData());

    std::set<std::string> bound;
    for (TControl* control : loader->Created()) {
        const AnsiString& name = control->Name;
        const PublishedMembers::Field* field = FindField(members, name);
        if (field == nullptr)
            throw Exception(where + members.class_name + " has no published field " + name);
        if (!field->assign(form, control))
            throw Exception(where + "the class of " + name + " does not fit the field " +
                            members.class_name + "::" + name);
        bound.insert(name.c_str());
        NameForScreenReaders(*control);

        const QVariant on_click = control->Handle()->property("OnClick");
        if (!on_click.isValid())
            continue;
        auto* button = dynamic_cast<TButton*>(control);
        if (button == nullptr)
            throw Exception(where + name + " has no event OnClick");
        const AnsiString handler_name(on_click.toString().toUtf8().constData());
        const PublishedMembers::Handler* handler = FindHandler(members, handler_name);
        if (handler == nullptr)
            throw Exception(where + members.class_name + " has no published handler " +
                            handler_name);
        button->OnClick = handler->bind(form);
    }
    for (const auto& field : members.fields)
        if (bound.count(field.name) == 0)
            throw Exception(where + "no control for the field " + members.class_name +
                            "::" + field.name);

    ApplyFormProperties(*window, bytes);
}

void TApplication::Run()
{
    if (main_form_ == nullptr)
        return;
    auto* window = static_cast<FormWindow*>(main_form_->Handle());
    QEventLoop loop;
    window->closed = [&loop] { loop.quit(); };
    main_form_->Show();
    loop.exec();
    window->closed = nullptr;
}

void TApplication::ShowException(Exception* E)
{
    QWidget* parent = main_form_ != nullptr ? main_form_->Handle() : nullptr;
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    QString::fromUtf8(E->Message.c_str()), QMessageBox::Ok, parent);
    box.exec();
}

void TApplication::HandleException(TObject*) noexcept
{
    try {
        try {
            throw;
        } catch (Exception& error) {
            ShowException(&error);
        } catch (const std::exception& error) {
            Exception shown(error.what());
            ShowException(&shown);
        } catch (...) {
            Exception shown("");
            ShowException(&shown);
        }
    } catch (...) {
        // Reporting failed too (out of memory); the event loop goes on regardless.
        std::fputs("An exception could not be reported.\n", stderr);
    }
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent == main_form_)
        main_form_ = nullptr;
}
