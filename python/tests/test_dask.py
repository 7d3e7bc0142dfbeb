"""Print runs on a local cluster of 4 worker processes: the answers of one
process."""

import dask.bag as db
import dask.dataframe as dd
import pandas as pd
import pytest

import korvel32
import korvel32.dask as kd
import slips_on_dask


def digits47(i):
    return f"{i * 2654435761 % 10**47:047d}"


def digits_partition(part, per):
    return [digits47(i) for i in range(part * per, (part + 1) * per)]


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=4, processes=True, host="127.0.0.1",
                                  dashboard_address=None, threads_per_worker=1) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def test_a_million_stateless_calls(client):
    parts, per = 40, 25_000
    # each partition made on its worker from its number
    digits = db.from_sequence(range(parts), npartitions=parts).map_partitions(
        lambda p: digits_partition(p[0], per))
    # one text per partition comes back: a million small objects would
    # cost the client far more than the calls
    checks = kd.map(digits, "WMOD10").map_partitions(lambda answers: ["\n".join(answers)])
    got = client.compute(checks).result()
    s = korvel32.Session()
    one = ["\n".join(s.WMOD10(d) for d in digits_partition(p, per)) for p in range(parts)]
    assert len(got) == parts and sum(len(g.split("\n")) for g in got) == parts * per
    assert got == one


@pytest.mark.filterwarnings("ignore:Running on a single-machine scheduler")
def test_a_slip_table_of_100000_rows(client):
    lines = slips_on_dask.print_lines(slips_on_dask.slip_table(100_000, 20))
    got = client.compute(lines).result()
    one = slips_on_dask.print_lines(slips_on_dask.slip_table(100_000, 1)).compute(
        scheduler="sync")
    assert len(got) == 100_000
    pd.testing.assert_frame_equal(got, one)
    row = got.loc[12345]
    assert len(row.barcode) == 44 and len(row.typed_line) == 47
    assert korvel32.WBRA11(row.barcode[:4] + row.barcode[5:]) == row.barcode[4]
    assert row.words.endswith("centavos") or row.words.endswith("reais")


@pytest.mark.filterwarnings("ignore:Running on a single-machine scheduler")
def test_further_arguments_constants_and_columns():
    t = dd.from_pandas(pd.DataFrame({"v": ["1", "22", "333", "4"], "w": ["3", "4", "5", "6"]}),
                       npartitions=2)
    assert kd.map(t.v, "PADLEFT", t.w).compute(scheduler="sync").tolist() == \
        ["001", "0022", "00333", "000004"]
    assert kd.map(t.v, "PADLEFT", "3").compute(scheduler="sync").tolist() == \
        ["001", "022", "333", "004"]
    b = db.from_sequence(["1", "22"], npartitions=2)
    w = db.from_sequence(["3", "4"], npartitions=2)
    assert kd.map(b, "PADLEFT", w).compute(scheduler="sync") == ["001", "0022"]


@pytest.mark.filterwarnings("ignore:Running on a single-machine scheduler")
def test_refusals():
    b = db.from_sequence(["12345"], npartitions=1)
    with pytest.raises(korvel32.RefusedError):
        kd.map(b, "WMOD97").compute(scheduler="sync")
    assert kd.map(b, "WMOD97", check=False).compute(scheduler="sync") == ["??"]
    with pytest.raises(korvel32.WrongArgCountError):
        kd.map(b, "PADLEFT")
    with pytest.raises(korvel32.NoSuchFunctionError):
        kd.map(b, "NOSUCH")
    with pytest.raises(TypeError):
        kd.map(["1"], "WMOD10")
    # a function that keeps state runs in one partition only
    with pytest.raises(ValueError, match="keeps state"):
        kd.map(db.from_sequence(["X", "Y"], npartitions=2), "TESTFLD", "1", "1", "")
    one = db.from_sequence(["X", "Y", "Y"], npartitions=1)
    assert kd.map(one, "TESTFLD", "1", "1", "").compute(scheduler="sync") == ["0", "1", "0"]
