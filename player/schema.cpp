// The scene-file reference: each registered component is placed on an object of a scratch world
// and its fields are visited, so types and defaults are the ones a scene file really gets.
#include "player/schema.h"

#include <ostream>
#include <set>

#include "player/component_registry.h"
#include "player/field_describer.h"
#include "player/schema_meanings.h"

namespace engine = pagewheel::engine;

namespace player {

namespace {

using detail::FieldDescription;
using detail::SchemaIndex;

// One block of the reference: a component, the rect or a nested record. Blocks are filled by
// position, as {owner, behaviour, fields}, so reordering the members would break every place that
// builds one.
struct Section {
  // Also the lookup key: it must match the owner of a meaning entry letter for letter, or the
  // block's fields count as undescribed.
  std::string owner;
  // Copied from the registry for components and false for the rect and for records. The Markdown
  // output reads it; the terminal output does not.
  bool behaviour = false;
  // In the order they were visited, which is also the order of the table rows.
  std::vector<FieldDescription> fields;
};

// The result of one describing pass, from which both outputs and the stale check work. It outlives
// the scratch world, so everything in it has to be held by value and not point into a component.
struct Schema {
  std::vector<Section> components;
  Section rect;
  // Shared by all the describers of one pass. The records and enumerations printed after the
  // components come from here, so they are complete only once every component and the rect have
  // been visited.
  SchemaIndex index;
};

// Builds the reference afresh on each call, in registry order. The world is never stepped here, so
// a default is the value a field holds right after its component has been attached.
Schema Describe() {
  Schema schema;
  engine::World world;
  // Set before anything is attached, so that it already covers whatever the components log while
  // they are being created.
  world.log().SetEcho(false);
  for (const ComponentType& type : ComponentTypes()) {
    // Each type gets an object of its own, so one component's presence cannot change the defaults
    // read from the next.
    engine::GameObject& object = world.CreateGameObject(std::string(type.name));
    // A new describer per type keeps the field lists apart, while the index passed by reference
    // carries on from type to type.
    detail::FieldDescriber describer(schema.index);
    // The component is attached first, as an argument of the call, and what attach returns is then
    // visited.
    type.describeFields(type.attach(object), describer);
    // The list is moved out, so the describer must not be used after this line.
    schema.components.push_back({std::string(type.name), type.behaviour, std::move(describer.fields)});
  }
  // The rect is not taken from the registry loop. It is added by hand and gets a section of its
  // own, because scene files write it as an object's "rect".
  engine::GameObject& ui = world.CreateGameObject("rect");
  detail::FieldDescriber describer(schema.index);
  engine::RectTransform& rect = ui.AddComponent<engine::RectTransform>();
  rect.VisitFields(describer);
  // The loader reads the two offsets itself, after the visited fields.
  auto pair = [](engine::Vector2 v) { return "[" + detail::NumberText(v.x) + ", " + detail::NumberText(v.y) + "]"; };
  // Appended by hand, since the visit does not supply the offsets. Name and type text are
  // therefore kept up here, and the names must match the "rect" entries of the meanings table.
  // Being pushed last, they become the last two rows.
  describer.fields.push_back({"offsetMin", "[x, y]", pair(rect.offsetMin())});
  describer.fields.push_back({"offsetMax", "[x, y]", pair(rect.offsetMax())});
  schema.rect = {"rect", false, std::move(describer.fields)};
  // The scratch world and its components are destroyed on return, and only the copied descriptions
  // remain.
  return schema;
}

// A bare '|' would end a Markdown table cell early.
std::string Cell(std::string_view text) {
  std::string cell;
  // Goes character by character, so "|x| + |y|" becomes "\|x\| + \|y\|". Both branches are
  // std::string to give the conditional a single type.
  for (char c : text) cell += c == '|' ? std::string("\\|") : std::string(1, c);
  return cell;
}

// "[MovementType](#movementtype)" as "MovementType", for the terminal.
std::string WithoutLinks(std::string_view text) {
  std::string plain(text);
  // Searches from the start again after each replacement, because the text has become shorter and
  // old positions no longer hold. A type such as "[x, y]" has no "](#" and passes through
  // unchanged.
  for (std::size_t link = plain.find("](#"); link != std::string::npos; link = plain.find("](#")) {
    // Looking backwards from the link finds the nearest '[', so in "[[A](#a)]" the inner pair is
    // removed and "[A]" remains. For "[MovementType](#movementtype)" open is 0, link 13 and close
    // 28, which leaves the 12 letters between.
    const std::size_t open = plain.rfind('[', link), close = plain.find(')', link);
    // Half a link cannot be shortened, and without this exit the same "](#" would be found again
    // for ever.
    if (open == std::string::npos || close == std::string::npos) break;
    plain = plain.substr(0, open) + plain.substr(open + 1, link - open - 1) + plain.substr(close + 1);
  }
  return plain;
}

// Writes blocks to a stream and gathers, across all calls, what has no meaning. One writer has to
// serve the whole document for the list to be complete. It keeps a reference, so the stream must
// outlive it.
class MarkdownWriter {
 public:
  explicit MarkdownWriter(std::ostream& out) : out_(out) {}

  // A summary is stored under an empty field name. If there is none, nothing is printed below the
  // heading and the bare owner is noted, without a dot. The text is written unescaped, as it
  // stands outside a table.
  void Summary(const std::string& owner) {
    if (const auto* meaning = detail::FindSchemaMeaning(owner, "")) out_ << meaning->meaning << "\n\n";
    else missing.push_back(owner);
  }

  void Fields(const Section& section) {
    // Avoids a table that has a header but no rows.
    if (section.fields.empty()) {
      out_ << "No fields.\n\n";
      return;
    }
    out_ << "| field | type | default | meaning |\n|---|---|---|---|\n";
    for (const FieldDescription& field : section.fields) {
      const auto* meaning = detail::FindSchemaMeaning(section.owner, field.name);
      // The row is still written, with a placeholder as its meaning, so an undescribed field stays
      // visible in the reference as well as in the returned list.
      if (!meaning) missing.push_back(section.owner + "." + field.name);
      // Type, default and meaning are free text and may hold a '|', so each goes through Cell; the
      // field name is written as it is.
      out_ << "| `" << field.name << "` | " << Cell(field.type) << " | `" << Cell(field.defaultValue) << "` | "
           << (meaning ? Cell(meaning->meaning) : std::string("(not yet described)")) << " |\n";
    }
    // The blank line ends the table; without it Markdown could take the text that follows as
    // another row.
    out_ << "\n";
  }

  // In document order: "Owner" for a missing summary and "Owner.field" for a missing field. Read
  // by the caller once everything is written.
  std::vector<std::string> missing;

 private:
  std::ostream& out_;
};

}  // namespace

// The document is written in full even when meanings are missing, so the caller has to look at the
// returned list to learn whether it is complete.
std::vector<std::string> WriteSchemaMarkdown(std::ostream& out) {
  const Schema schema = Describe();
  MarkdownWriter writer(out);
  out << "## Components\n\n";
  for (const Section& component : schema.components) {
    out << "### " << component.owner << "\n\n";
    writer.Summary(component.owner);
    if (component.behaviour) out << "A behaviour: takes `\"enabled\": false` to start disabled.\n\n";
    writer.Fields(component);
  }
  out << "## Rectangles\n\nThe fields of an object's `\"rect\"`, which makes it a UI element.\n\n";
  // No Summary call here: the sentence above introduces the rect, so the meanings table needs no
  // entry with an empty field for it.
  writer.Fields(schema.rect);
  out << "## Records\n\n";
  for (const SchemaIndex::Record& record : schema.index.records) {
    out << "### " << record.name << "\n\n";
    writer.Summary(record.name);
    // A temporary Section lets records share the field table of the components; the false keeps
    // them from counting as behaviours.
    writer.Fields({record.name, false, record.fields});
  }
  out << "## Enumerations\n\nWritten by name in scene files; the number is the value in code.\n\n";
  for (const SchemaIndex::Enumeration& enumeration : schema.index.enumerations) {
    out << "### " << enumeration.name << "\n\n";
    // Enumerations need just this one meaning. Their values are listed by name and number, and no
    // meaning is looked up for them.
    writer.Summary(enumeration.name);
    out << "| name | value |\n|---|---|\n";
    for (const auto& [name, value] : enumeration.values) out << "| `" << name << "` | " << value << " |\n";
    out << "\n";
  }
  return writer.missing;
}

// Looks up no meanings, so undescribed fields go unnoticed here; the Markdown writer is the one
// that reports them.
void WriteSchemaText(std::ostream& out) {
  const Schema schema = Describe();
  auto write = [&out](const Section& section) {
    // Without this line a component that has no fields would be absent from the listing, as the
    // loop below prints nothing for it.
    if (section.fields.empty()) out << section.owner << "  (no fields)\n";
    for (const FieldDescription& field : section.fields)
      out << section.owner << "." << field.name << "  " << WithoutLinks(field.type) << "  " << field.defaultValue << "\n";
  };
  for (const Section& component : schema.components) write(component);
  write(schema.rect);
  for (const SchemaIndex::Record& record : schema.index.records) write({record.name, false, record.fields});
  // One line per enumeration, of the form "Name = First(0) Second(1)".
  for (const SchemaIndex::Enumeration& enumeration : schema.index.enumerations) {
    out << enumeration.name << " =";
    for (const auto& [name, value] : enumeration.values) out << " " << name << "(" << value << ")";
    out << "\n";
  }
}

// The reverse of the check made while writing Markdown: it collects every key the components can
// ask for, then reports the table entries that match none, in table order.
std::vector<std::string> StaleSchemaMeanings() {
  const Schema schema = Describe();
  std::set<std::string> known;
  auto add = [&known](const std::string& owner, const std::vector<FieldDescription>& fields) {
    // The key of a summary: owner, dot and an empty field, so "Camera" gives "Camera.". A stale
    // summary is reported in this form, with the dot at its end.
    known.insert(owner + ".");
    for (const FieldDescription& field : fields) known.insert(owner + "." + field.name);
  };
  for (const Section& component : schema.components) add(component.owner, component.fields);
  add("rect", schema.rect.fields);
  for (const SchemaIndex::Record& record : schema.index.records) add(record.name, record.fields);
  // The empty list means that a meaning written for a single enumeration value would be reported
  // as stale.
  for (const SchemaIndex::Enumeration& enumeration : schema.index.enumerations) add(enumeration.name, {});
  // No summary is ever printed for the rect, so an entry for one would be dead text and has to
  // show up as stale.
  known.erase("rect.");
  std::vector<std::string> stale;
  for (const detail::SchemaMeaning& meaning : detail::SchemaMeanings()) {
    // Must be put together exactly as in the lambda above, or good entries would be reported.
    const std::string key = std::string(meaning.owner) + "." + std::string(meaning.field);
    if (!known.contains(key)) stale.push_back(key);
  }
  return stale;
}

}  // namespace player
