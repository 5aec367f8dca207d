#include "name_field.h"

#include "avatar/name_cut.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Cuts the text as it is typed or pasted, so the field never holds more than a name.
class NameValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        if (input.size() > kNameMaxUnits) {
            input = cutName(input);
            position = std::min(position, static_cast<int>(input.size()));
        }
        return Acceptable;
    }
};

}  // namespace

void limitToName(QLineEdit& field) {
    field.setValidator(new NameValidator(&field));
}
