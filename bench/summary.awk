# Reads the JSON files of the benchmark runs and prints per measure its goal and the min and median
# over the repetitions. Only single runs are read (not the aggregates the library adds).
function measure(name, counter) {
    split(name, part, "/")
    key = part[1] " " counter
    if (part[1] == "BM_RetrieveMemory")
        key = key " " part[2]
    return key
}
/"name":/ { gsub(/[",]/, "", $2); name = $2 }
/"run_type":/ { iteration = ($2 ~ /iteration/) }
/"(ratio|ratio_typed|heap_bytes_per_row|peak_rss_bytes_per_row|ns_per_row|documents_per_s)":/ {
    if (!iteration)
        next
    counter = $1
    gsub(/[":]/, "", counter)
    value = $2
    gsub(/,/, "", value)
    k = measure(name, counter)
    if (!(k in count)) {
        order[++measures] = k
    }
    values[k, ++count[k]] = value + 0
}
END {
    goal["BM_Retrieve100k ratio"] = "1.3";          label["BM_Retrieve100k ratio"] = "retrieve / raw sqlite3_step"
    label["BM_Retrieve100k ratio_typed"] = "retrieve / raw step into typed columns"
    goal["BM_CursorFetch100k ratio"] = "1.2";       label["BM_CursorFetch100k ratio"] = "cursor fetch loop / raw step"
    label["BM_CursorFetch100k ratio_typed"] = "cursor fetch loop / raw step with conversions"
    label["BM_SelectInto ratio"] = "select into / prepared statement"
    goal["BM_SortOneColumn100k ratio"] = "1.5";     label["BM_SortOneColumn100k ratio"] = "sort by one column / std::stable_sort"
    label["BM_Sort100k ratio"] = "sort by two columns / std::stable_sort"
    goal["BM_Filter100k ratio"] = "3";              label["BM_Filter100k ratio"] = "filter zje > 500 / hand loop"
    goal["BM_Find100k ratio"] = "3";                label["BM_Find100k ratio"] = "find / std::find_if"
    goal["BM_ComputedField ratio"] = "3";           label["BM_ComputedField ratio"] = "computed field / hand loop"
    label["BM_ComputedField ns_per_row"] = "computed field, ns a row"
    label["BM_CurrentRowColour ratio"] = "current-row colour / hand loop"
    label["BM_ColourWithAggregate ratio"] = "colour with avg() / hand loop"
    label["BM_FilterCondition ratio"] = "filter condition (and) / hand loop"
    goal["BM_Update10k ratio"] = "1.3";             label["BM_Update10k ratio"] = "update of 10,000 rows / prepared statements"
    goal["BM_ServerRetrieve100k ratio"] = "1.3";    label["BM_ServerRetrieve100k ratio"] = "retrieve from the server / raw libpq loop"
    label["BM_TwoDesksSaveOnServer documents_per_s"] = "two desks saving, documents/s, server"
    label["BM_TwoDesksSaveOnFile documents_per_s"] = "two desks saving, documents/s, embedded file"
    label["BM_FirstPaintAfterData100kVs10k ratio"] = "desktop first paint after data, 100k / 10k"
    label["BM_Repaint100kVs10k ratio"] = "desktop repaint, 100k / 10k"
    label["BM_ScrollPage100kVs10k ratio"] = "desktop scroll a page, 100k / 10k"
    printf "%-52s %8s %10s %10s\n", "measure", "goal", "min", "median"
    for (i = 1; i <= measures; ++i) {
        k = order[i]
        n = count[k]
        for (a = 1; a <= n; ++a)
            v[a] = values[k, a]
        for (a = 2; a <= n; ++a)
            for (b = a; b > 1 && v[b - 1] > v[b]; --b) {
                t = v[b]; v[b] = v[b - 1]; v[b - 1] = t
            }
        median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        split(k, w, " ")
        text = (k in label) ? label[k] : w[1] " " w[2]
        g = (k in goal) ? goal[k] : "-"
        if (w[1] == "BM_RetrieveMemory") {
            text = "retrieve of " w[3] " rows, " w[2]
            if (w[2] == "heap_bytes_per_row")
                g = "120"
        }
        printf "%-52s %8s %10.3f %10.3f\n", text, g, v[1], median
    }
}
