/*
 * Lists the error table's columns as a property table built once on first use, behind the
 * inherited Id.
 */
#include "framework/tables/ErrorCodeTemplate.h"

namespace candrel {

const PropertyTable& ErrorCodeTemplate::Properties() {
  static const PropertyTable table = TemplateColumns<ErrorCodeTemplate>({
      CANDREL_PROPERTY(ErrorCodeTemplate, ErrorCode),
      CANDREL_PROPERTY(ErrorCodeTemplate, Message),
      CANDREL_PROPERTY(ErrorCodeTemplate, Content),
  });
  return table;
}

}  // namespace candrel
