#pragma once

#include <span>
#include <string_view>

// The server's own lookup data of the declarations and the made-up postal data: what every
// database of the reference server holds, demo or not. Seeded idempotently by the module.
namespace fireserver::declarations {

// One form of the inspection form catalogue. Forms sharing a title carry their version in
// the name, so every name is unique; `disp` orders the families, `subDisp` the versions.
struct CatalogueForm {
    int id;
    std::string_view name;
    int disp, subDisp;
    std::string_view version; // "1.00"
    std::string_view memo;    // "舊版" for a superseded version
};

struct AttachmentKind {
    std::string_view code, name;
};

struct Station {
    std::string_view code, name, tel, addr;
};

// Department staff: the officers who accept and return declarations.
struct Officer {
    std::string_view id, name;
};

struct Company {
    std::string_view id, name;
};

struct District {
    std::string_view name;
    std::span<const std::string_view> streets;
    std::span<const std::string_view> villages;
};

struct County {
    std::string_view name;
    std::span<const District> districts;
};

std::span<const CatalogueForm> catalogue();
std::span<const AttachmentKind> attachmentKinds(); // "00" first
std::span<const Station> stations();
std::span<const Officer> officers();
std::span<const Company> companies();
std::span<const County> postalData(); // in the order the providers answer

} // namespace fireserver::declarations
