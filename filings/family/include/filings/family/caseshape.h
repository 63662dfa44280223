#pragma once

#include <tuple>
#include <type_traits>
#include <vector>

#include "library/remotedata/basegencds.h"

// The shape of a filing module's case, declared once by the module and read by everything that
// makes its sets: the editor, the check of a stored case, the receipt, and the tests.
//
// A module's shape names its types and its nested sets:
//
//     struct CaseShape {
//         using Connection = TCHMRMDataSnapConnection;
//         using Base = TBaseCHMRMCDS;
//         using ListPlain = TCHMListCDS;  using List = TCHMListCDSEx;
//         using CasePlain = TCHMCDS;      using Case = TCHMCDSEx;
//         using AttsPlain = TCHMAttsCDS;  using Atts = TCHMAttsCDSEx;
//         using Files = TCHMFilesCDS;     using ArchivedFiles = TH_CHMFilesCDS;
//         using Kinds = TCHMAttsKindCDS;  using Record = TCHRCDS;  using Squads = TS203CDS;
//         static constexpr auto attachments = &TCHMCDS::qCHMAtts;
//         using Nested = filings::NestedSets<filings::Nested<&TCHMCDS::qCHMMan, TCHMManCDS>,
//                                            filings::Nested<&TCHMCDS::qCHMMa2, TCHMMa2CDS>>;
//     };
namespace filings {

// One nested set of a case besides the attachments: the case's field that holds it, and its type.
template <auto Member, class Set>
struct Nested {
    using Type = Set;
    static constexpr auto member = Member;
};

// The nested sets of a case besides the attachments, in the order they are made.
template <class... N>
struct NestedSets {
    using Pointers = std::tuple<typename N::Type *...>;

    template <class CaseT>
    static Pointers make([[maybe_unused]] CaseT *c) // unused for a case without nested sets
    {
        return Pointers{TBaseGenCDS::CreateByDataSetField<typename N::Type>(c, c->*N::member)...};
    }
    // The case's fields that hold them, in the same order.
    template <class CaseT>
    static std::vector<platform::data::Field *> fields([[maybe_unused]] CaseT *c)
    {
        return {c->*N::member...};
    }
    static std::vector<TBaseGenCDS *> list(const Pointers &sets)
    {
        return std::apply([](auto *...set) { return std::vector<TBaseGenCDS *>{set...}; }, sets);
    }
};

// The sets of one case made on a module's connection: the case of type CaseT with its nested sets
// and, unless AttsT is void, its attachment rows of type AttsT. The case belongs to the
// connection; the nested sets belong to the case and go with it.
template <class Shape, class CaseT = typename Shape::Case, class AttsT = typename Shape::Atts>
struct CaseSetsOf {
    CaseT *caseSet = nullptr;
    AttsT *attachments = nullptr;
    typename Shape::Nested::Pointers nested{};

    // The nested set of type Set.
    template <class Set>
    Set *get() const
    {
        return std::get<Set *>(nested);
    }
    // Every nested set besides the attachments, in the shape's order.
    std::vector<TBaseGenCDS *> lists() const { return Shape::Nested::list(nested); }
};

// The case's sets on `connection`, made but not opened.
template <class Shape, class CaseT = typename Shape::Case, class AttsT = typename Shape::Atts>
CaseSetsOf<Shape, CaseT, AttsT> MakeCaseSets(typename Shape::Connection *connection)
{
    CaseSetsOf<Shape, CaseT, AttsT> sets;
    sets.caseSet = Shape::Base::template CreateByConnection<CaseT>(connection);
    sets.nested = Shape::Nested::make(sets.caseSet);
    if constexpr (!std::is_void_v<AttsT>)
        sets.attachments = TBaseGenCDS::CreateByDataSetField<AttsT>(sets.caseSet, sets.caseSet->*Shape::attachments);
    return sets;
}

// The sets the receipt reads: the plain case with its nested sets, no attachment rows.
template <class Shape>
using ReceiptSetsOf = CaseSetsOf<Shape, typename Shape::CasePlain, void>;

} // namespace filings
